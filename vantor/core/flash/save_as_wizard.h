// The Save As Wizard's logic without its pages: what each page shows on opening, the checks
// of ">>Next" and "Finish" with their messages, the header they produce, and the Customize
// marking applied to the saved file afterwards. The wizard window and the command-line front
// end fill a SaveAsWizardEntry and call these in page order.
#pragma once

#include "create_wizard.h"
#include "flash_layout.h"
#include "ssu_header.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace vantor {

class Prompter;

struct SaveAsWizardEntry {
    int currentType = KRX_FILE_USER_DB; // set by the caller: 4, 6 or 10
    // "Header Infomation".
    QString vendor;
    QString chip;
    QString model;
    QString version;
    bool little = false;              // "System Type:" list, "LITTLE"
    std::optional<uint8_t> modelType; // starts with no choice
    // "Select Database File Type": 4 "Save as Database" or 6 "Save as Share bank".
    int chosenType = KRX_FILE_USER_DB;
    // "Information".
    QString startText;
    QString sizeText;
    QString versionText;
    bool backup = false;       // "Database Has Backup Bank"
    bool backupEnabled = true; // cleared and disabled for a share bank
    bool customStart = false;  // "User define Start Address(Customize type)"
};

// On opening: the header page from the layout when one is loaded, else from `current` (the
// header under edit); start, data size (FileLen - 84 rounded up to whole 64 KiB) and data
// version from `current`; the byte order from bit 7 of the layout's system byte or the
// header's Flags; no model type; the database option for type 4, else the share bank.
void fillSaveAsWizardDefaults(SaveAsWizardEntry &e, const FlashLayout &layout,
                              const SsuHeader &current);

// ">>Next" on "Header Infomation": four texts of 1 to 16 characters and a model type.
bool checkSaveAsHeaderPage(const SaveAsWizardEntry &e, Prompter &prompter);

// Whether ">>Next" on the header page shows the file-type page (types 4, 6, 10) or goes to
// the information page directly.
bool saveAsShowsTypePage(int currentType);

// ">>Next" on the file-type page: the information page from the layout for the type chosen
// (database: start, version, size, backup when the layout has one; share bank: start,
// version, size, backup cleared and disabled). Without a layout the start is emptied.
void fillSaveAsInformationPage(SaveAsWizardEntry &e, const FlashLayout &layout);

// What the start address and data size boxes take as typed (numbers up to the whole-flash
// limit), and the data version box (numbers below 256).
bool saveAsAddressAccepts(const QString &text, const FlashLayout &layout);
bool saveAsVersionAccepts(const QString &text);

struct SaveAsWizardResult {
    SsuHeader header; // FileLen is the data size (doubled with a backup bank), without 84
    int fileType = KRX_FILE_USER_DB;
    bool customize = false;
};

// "Finish": the data version a number below 256, the data size a number above 0 that fits
// the chosen type's partition (a database also whole 64 KiB banks, as the Create Wizard
// asks); then the result. False after the first failing check's message.
bool finishSaveAsWizard(const SaveAsWizardEntry &e, const FlashLayout &layout,
                        SaveAsWizardResult &out, Prompter &prompter);

// Marks a saved file as a Customize file: FileType 8 in its header and the CRC over all but
// its last four bytes, patched in memory and the file replaced once. False after the
// message of the failing step; the file is then as it was.
bool markAsCustomize(const QString &path, Prompter &prompter);

} // namespace vantor
