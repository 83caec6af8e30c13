/*
 * Builds the Select Receive Type dialog's options from a flash layout and turns its OK into a
 * receive request. receiveTypeChoices and acceptReceiveType list the same nine file types in the
 * same order, so an option's index is also its index into kTypes, and customizeOptionIndex names
 * the last of them. Only the customize type reads the two text fields, which customizeFieldAccepts
 * filters as they are typed.
 */
#include "receive_type.h"

#include "dbcodec.h"
#include "flash_layout_rules.h"
#include "shell/number_text.h"
#include "shell/prompter.h"

namespace vantor {

ReceiveTypeChoices receiveTypeChoices(const FlashLayout &l) {
    ReceiveTypeChoices c;
    c.options = {
        {QStringLiteral("Database"), KRX_FILE_USER_DB, l.dbSize != 0},
        {QStringLiteral("Backup Database "), KRX_FILE_BACKUP_DB, l.dbBackupSize != 0},
        {QStringLiteral("Loader"), KRX_FILE_LOADER, true},
        {QStringLiteral("First Application"), KRX_FILE_APPLICATION, l.app1Size != 0},
        {QStringLiteral("Second Application(OTA)"), KRX_FILE_OTA, l.app2Size != 0},
        {QStringLiteral("Private Data"), KRX_FILE_PRIVATE_DATA, l.privateSize != 0},
        {QStringLiteral("Share Bank:    Default DB,Logo,Keymap,System parameter"),
         KRX_FILE_SHARE_BANK, l.shareSize != 0},
        {QStringLiteral("Whole STB Flash"), KRX_FILE_WHOLE_FLASH, true},
        {QStringLiteral("customize"), KRX_FILE_CUSTOMIZE, true},
    };
    // Database is the first option, so index 0 is preselected only when the layout gives it a
    // size; a box without one starts with nothing chosen.
    c.preselected = l.dbSize != 0 ? 0 : -1;
    return c;
}

int customizeOptionIndex() {
    // The position of "customize" in the list built above; moving that entry means changing this
    // number.
    return 8;
}

bool customizeFieldAccepts(const QString &text, const FlashLayout &l) {
    if (text.trimmed().isEmpty()) {
        return true;
    }
    const std::optional<int32_t> v = parseNumberText(text);
    if (!v) {
        return false;
    }
    // Without a valid layout, or with a flash size of 0, the shared fallback limit applies. With a
    // flash size of 8388608, a value of 8388608 passes and 8388609 does not.
    const int64_t limit = l.valid && l.flashSize != 0 ? int64_t{l.flashSize} : kNoLayoutLimit;
    return *v >= 0 && *v <= limit;
}

std::optional<ReceiveRequest> acceptReceiveType(int chosen, const QString &startText,
                                                const QString &lengthText, Prompter &prompter,
                                                ReceiveTypeField &focus) {
    focus = ReceiveTypeField::None;
    static const int kTypes[] = {KRX_FILE_USER_DB,     KRX_FILE_BACKUP_DB,   KRX_FILE_LOADER,
                                 KRX_FILE_APPLICATION, KRX_FILE_OTA,         KRX_FILE_PRIVATE_DATA,
                                 KRX_FILE_SHARE_BANK,  KRX_FILE_WHOLE_FLASH, KRX_FILE_CUSTOMIZE};
    // -1 (nothing chosen) or any index outside the nine types ends here with focus None, so the
    // dialog closes as cancelled.
    if (chosen < 0 || chosen >= static_cast<int>(std::size(kTypes))) {
        prompter.tell(QStringLiteral("File type error"));
        return std::nullopt;
    }
    ReceiveRequest r;
    r.fileType = kTypes[chosen];
    if (r.fileType != KRX_FILE_CUSTOMIZE) {
        return r;
    }
    auto refuse = [&prompter, &focus](const char *text, ReceiveTypeField field) {
        prompter.tell(QString::fromLatin1(text), QString(), PromptIcon::Information);
        focus = field;
        return std::nullopt;
    };
    // Both fields are checked for emptiness before either is parsed, so an empty length is
    // reported ahead of a start that is not a number.
    if (startText.trimmed().isEmpty()) {
        return refuse("Please input the customize start address!", ReceiveTypeField::Start);
    }
    if (lengthText.trimmed().isEmpty()) {
        return refuse("Please input the customize Lenght!", ReceiveTypeField::Length);
    }
    const std::optional<int32_t> start = parseNumberText(startText);
    if (!start) {
        return refuse("customize start address must be a number!", ReceiveTypeField::Start);
    }
    const std::optional<int32_t> length = parseNumberText(lengthText);
    if (!length) {
        return refuse("customize Lenght must be a number!", ReceiveTypeField::Length);
    }
    r.start = static_cast<uint32_t>(*start);
    r.length = static_cast<uint32_t>(*length);
    return r;
}

} // namespace vantor
