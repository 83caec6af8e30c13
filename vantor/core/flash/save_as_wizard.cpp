/*
 * Carries one SaveAsWizardEntry through the Save As Wizard's pages: it is filled on opening, the
 * header page is checked, the type page is shown or skipped, the information page is filled, and
 * Finish turns the entry into a header and file type. The text filters pass partial input while
 * typing; the hard checks run only on Next and Finish, and each failure is shown as a warning with
 * an OK button. markAsCustomize then works on the file as saved, rewriting its type and trailing
 * CRC.
 */
#include "save_as_wizard.h"
#include "../shell/outside_file.h"

#include "../shell/file_replace.h"
#include "../shell/number_text.h"
#include "../shell/prompter.h"
#include "dbcodec.h"
#include "flash_layout_rules.h"

#include <QFile>
#include <algorithm>

namespace vantor {

namespace {

constexpr int kOtherType = 99; // no partition of its own: the whole flash
// One 64 KiB bank: data sizes are rounded up to it on opening, and a database size must be a whole
// multiple of it.
constexpr int64_t kBank = 65536;

// Always returns false, so each check can show its message and return in one statement.
bool fail(Prompter &prompter, const QString &text, const QString &title = {}) {
    prompter.ask(text, title, PromptButtons::Ok, PromptIcon::Warning);
    return false;
}

} // namespace

void fillSaveAsWizardDefaults(SaveAsWizardEntry &e, const FlashLayout &layout,
                              const SsuHeader &current) {
    if (layout.valid) {
        e.vendor = layout.venderName;
        e.chip = layout.chipType;
        e.model = layout.productModel;
        e.version = layout.softwareVersion;
        e.little = (layout.endianByte & 0x80) != 0;
    } else {
        e.vendor = current.venderName;
        e.chip = current.chipName;
        e.model = current.productModel;
        e.version = current.softwareVersion;
        e.little = (current.flags & 0x80) != 0;
    }
    e.modelType.reset();
    e.startText = formatNumberText(static_cast<int32_t>(current.startAddr));
    // The data length is the file length less the minimum SSU file size, clamped at 0 for a
    // shorter file, then rounded up to a whole bank: 70000 data bytes give 131072, 65536 stays
    // 65536, and 0 stays 0.
    const int64_t data = std::max<int64_t>(int64_t(current.fileLen) - kSsuMinFileSize, 0);
    e.sizeText = formatNumberText(static_cast<int32_t>((data + kBank - 1) / kBank * kBank));
    e.versionText = QString::number(current.dataVersion);
    // Only a user database opens on the database option; a share bank, a default database or any
    // other type opens on the share bank option.
    e.chosenType = e.currentType == KRX_FILE_USER_DB ? KRX_FILE_USER_DB : KRX_FILE_SHARE_BANK;
}

bool checkSaveAsHeaderPage(const SaveAsWizardEntry &e, Prompter &prompter) {
    auto fits = [](const QString &t) { return !t.isEmpty() && t.size() <= 16; };
    if (!fits(e.vendor))
        return fail(prompter, QStringLiteral(
                                  "The Vender Name can not be null or longer than 16 characters!"));
    if (!fits(e.chip))
        return fail(prompter,
                    QStringLiteral("The Chip Name can not be null or longer than 16 characters!"));
    if (!fits(e.model))
        return fail(
            prompter,
            QStringLiteral("The Product Model can not be null or longer than 16 characters!"));
    if (!fits(e.version))
        return fail(
            prompter,
            QStringLiteral("The Software Version can not be null or longer than 16 characters!"));
    // An unset model type and an explicit kModelTypeNone are refused alike.
    if (e.modelType.value_or(kModelTypeNone) == kModelTypeNone)
        return fail(prompter, QStringLiteral("Model Type can not be null!"));
    return true;
}

bool saveAsShowsTypePage(int currentType) {
    return currentType == KRX_FILE_USER_DB || currentType == KRX_FILE_SHARE_BANK ||
           currentType == KRX_FILE_DEFAULT_DB;
}

void fillSaveAsInformationPage(SaveAsWizardEntry &e, const FlashLayout &layout) {
    if (e.chosenType == KRX_FILE_USER_DB) {
        e.startText = formatNumberText(layout.dbStart);
        e.versionText = QString::number(layout.dbVersion);
        e.sizeText = formatNumberText(layout.dbSize);
        // The backup box starts ticked only when the layout has a backup partition; the share bank
        // branch always clears and disables it.
        e.backup = layout.dbBackupSize != 0;
        e.backupEnabled = true;
    } else {
        e.startText = formatNumberText(layout.shareStart);
        e.versionText = QString::number(layout.shareVersion);
        e.sizeText = formatNumberText(layout.shareSize);
        e.backup = false;
        e.backupEnabled = false;
    }
    // Without a valid layout only the start is emptied; the version and size still come from the
    // layout's fields.
    if (!layout.valid)
        e.startText.clear();
}

bool saveAsAddressAccepts(const QString &text, const FlashLayout &layout) {
    if (text.trimmed().isEmpty())
        return true;
    const auto v = parseNumberText(text);
    // Empty text passes so the box can be cleared while typing; Finish treats an empty start as 0.
    return v && *v >= 0 && *v <= partitionLimit(layout, kOtherType);
}

bool saveAsVersionAccepts(const QString &text) {
    if (text.trimmed().isEmpty())
        return true;
    const auto v = parseNumberText(text);
    return v && *v >= 0 && *v < 256;
}

bool finishSaveAsWizard(const SaveAsWizardEntry &e, const FlashLayout &layout,
                        SaveAsWizardResult &out, Prompter &prompter) {
    const auto version = parseNumberText(e.versionText);
    if (!version)
        return fail(prompter, QStringLiteral("The Database Version must be a number!"));
    if (*version < 0 || *version > 255)
        return fail(prompter, QStringLiteral("The Database Version must less than 256!"));
    const auto size = parseNumberText(e.sizeText);
    if (!size)
        return fail(prompter, QStringLiteral("The Data Size must be a number!"));
    if (*size <= 0)
        return fail(prompter, QStringLiteral("The Data Size must > 0!"));
    // The partition limits of the Create Wizard: a file the box could not take is refused
    // here rather than when it is sent.
    const int64_t limit = partitionLimit(layout, e.chosenType);
    if (*size > limit)
        return fail(prompter, QStringLiteral("Data size must smaller than ") +
                                  QString::number(limit) + QStringLiteral(" or larger than 0!"));
    // Only a database needs whole banks: 100000 leaves a remainder of 34464 and is refused, while
    // 131072 passes; a share bank of 100000 is accepted.
    if (e.chosenType == KRX_FILE_USER_DB && *size % kBank != 0)
        return fail(prompter, QStringLiteral("Data size must be an integer multiple of 64k"));
    // An empty or unparsable start becomes 0 instead of failing.
    const int32_t start = parseNumberText(e.startText).value_or(0);

    // Clearing the result first leaves every header field not set below at its default.
    out = {};
    SsuHeader &h = out.header;
    h.venderName = e.vendor;
    h.productModel = e.model;
    h.chipName = e.chip;
    h.softwareVersion = e.version;
    // The model type fills the low bits of Flags and bit 7 marks little-endian, the same bit
    // fillSaveAsWizardDefaults reads back.
    h.flags = static_cast<uint8_t>(e.modelType.value_or(kModelTypeNone) | (e.little ? 0x80 : 0));
    h.fileType = static_cast<uint16_t>(e.chosenType);
    // The length is doubled only when the backup box is both ticked and enabled: 131072 with a
    // backup gives 262144.
    h.fileLen = static_cast<uint32_t>(*size) * (e.backup && e.backupEnabled ? 2 : 1);
    h.startAddr = static_cast<uint32_t>(start);
    h.dataOffset = 0;
    h.dataVersion = static_cast<uint8_t>(*version);
    out.fileType = e.chosenType;
    out.customize = e.customStart;
    return true;
}

bool markAsCustomize(const QString &path, Prompter &prompter) {
    const QString title = QStringLiteral("Write SSU Header Error");
    // A file that cannot be read arrives as empty bytes and fails the first size check below.
    QByteArray bytes = readOutsideFile(path, kMaxOutsideImageFile).value_or(QByteArray());
    if (bytes.size() < kSsuHeaderSize) {
        prompter.tell(QStringLiteral("Get ssu header from file ") + path +
                      QStringLiteral(" error"));
        return false;
    }
    if (bytes.size() < kSsuMinFileSize) {
        prompter.tell(QStringLiteral("Parse SSU header error. file ") + path);
        return false;
    }
    auto *header = reinterpret_cast<unsigned char *>(bytes.data());
    // The type is written in the byte order the header itself declares.
    formats::ssu::setNumber(header, formats::ssu::kFileType, KRX_FILE_CUSTOMIZE,
                            formats::ssu::isBigEndian(header));
    const qsizetype n = bytes.size();
    // The CRC is computed after the type changes, over every byte but the last four, and is stored
    // there most significant byte first: 0x12345678 becomes 12 34 56 78.
    const uint32_t crc = KRXGetCRC32(0, reinterpret_cast<const unsigned char *>(bytes.constData()),
                                     static_cast<unsigned>(n - 4));
    for (int i = 0; i < 4; ++i)
        bytes[n - 4 + i] = static_cast<char>((crc >> (24 - 8 * i)) & 0xFF);
    // Everything is patched in memory before this single replace, so a failed read or size check
    // leaves the file untouched.
    if (!replaceFileContents(path, bytes)) {
        prompter.tell(QStringLiteral("Write the modified infomation to file failed!"), title);
        return false;
    }
    return true;
}

} // namespace vantor
