// The Create Wizard's logic without its pages: the defaults each page shows for a file type,
// the checks of ">>Next" and "Finish" with their messages, the header they produce, and the
// wrapped file it writes for the types that carry a raw image. The wizard window and the
// command-line front end fill a CreateWizardEntry and call these in page order.
#pragma once

#include "flash_layout.h"
#include "ssu_header.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace vantor {

class Prompter;

inline constexpr const char *kCreateSsuTitle = "Create SSU File";

// Model type bits of the header's Flags.
enum ModelType : uint8_t { kModelTypeNone = 0, kModelType540 = 1, kModelType590 = 2 };

struct CreateWizardEntry {
    int fileType = KRX_FILE_USER_DB; // 0, 1, 2, 3, 4, 6 or 8
    // "Header Infomation" page.
    QString vendor;
    QString chip;
    QString model;
    QString version;
    std::optional<bool> little;       // "LITTLE"; unset takes the layout's byte order
    std::optional<uint8_t> modelType; // unset takes the choice the product model selects
    // "Information" page, as typed.
    QString startText;
    QString sizeText;
    QString dbVersionText;
    QString sourceFile;         // types 0, 1, 2, 3 and 8
    std::optional<bool> backup; // "Database Backup Bank"; unset: ticked when the layout has one
};

// Whether the type wraps a raw file (0, 1, 2, 3, 8).
bool createWizardWrapsFile(int fileType);

// "Select File Type": with a layout loaded, a partition whose size is 0 cannot be chosen;
// "Customize" always can.
bool createWizardTypeEnabled(int fileType, const FlashLayout &layout);

// The model type a typed product model selects: "540" or "560" gives 540/560, "580" or
// "590" gives 590, anything else no choice.
uint8_t modelTypeForProductModel(const QString &model);

// What the pages show before the user types: empty identity texts from the layout, its byte
// order, and the type's start, size, database version and backup box. Fields already set
// in `e` (texts not empty) are kept, so typed values win.
void fillCreateWizardDefaults(CreateWizardEntry &e, const FlashLayout &layout);

// ">>Next" on "Header Infomation": the four texts of 1 to 16 characters and a model type.
bool checkCreateWizardHeaderPage(const CreateWizardEntry &e, Prompter &prompter);

// "Finish": the checks of the "Information" page, then `out` filled as the wizard's result
// (g_WorkSSUHeader). False after the first failing check's message.
bool finishCreateWizard(const CreateWizardEntry &e, const FlashLayout &layout, SsuHeader &out,
                        Prompter &prompter);

// The wrap step of "Finish" for types 0, 1, 2, 3 and 8: makes `output` from the source
// file under `header` through the codec library. An existing output is kept until the new
// one is complete.
bool writeWrappedSsuFile(const SsuHeader &header, const QString &sourceFile, const QString &output,
                         Prompter &prompter);

} // namespace vantor
