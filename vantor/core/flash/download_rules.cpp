/*
 * Decides whether an SSU file may be downloaded to the connected box. Once the flash layout passes
 * its own check, the file's header is read and parsed in the box's byte order into the state's
 * download header. Its identity texts are then matched against the layout, with all-0xFF fields as
 * wildcards. Its payload size, and for some types its version, is checked against the partition
 * for its file type. Rules holds the refusal message forms, and the first refusal warns and ends
 * the run with false.
 */
#include "download_rules.h"

#include <QFile>

#include "dbcodec.h"
#include "flash_layout_rules.h"
#include "shell/ansi_text.h"
#include "shell/app_state.h"
#include "shell/prompter.h"

namespace vantor {

namespace {

// FileLen minus this gives the payload d compared with partition sizes; FileLen 0x10054 leaves d =
// 0x10000.
constexpr int64_t kHeaderAndCrc = 84;

// A Super SSU file carries identity fields of code 255 only; an empty field counts too.
bool matchesOrWildcard(const QString &file, const QString &box) {
    if (file == box) {
        return true;
    }
    // The encoded bytes are tested rather than the QString, since 0xFF is a code-page byte. An
    // empty text encodes to nothing, and all_of over nothing is true.
    const QByteArray bytes = AnsiCodePage::encode(file);
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) == 0xFF; });
}

QString hex(int64_t v) {
    // The cast keeps the value in 32 bits, so -1 shows as FFFFFFFF.
    return QString::number(static_cast<uint32_t>(v), 16).toUpper();
}

QString pair(const QString &file, const QString &box) {
    // pair("A", "B") gives "A]  [B]"; the opening bracket comes from the caller's text.
    return file + QStringLiteral("]  [") + box + QStringLiteral("]");
}

class Rules {
  public:
    Rules(AppState &app, Prompter &prompter) : layout_(app.flashLayout), prompter_(prompter) {}

    bool refuse(const QString &text) {
        prompter_.warn(text);
        return false;
    }

    bool sizeWithin(int64_t d, int64_t limit, const char *text) {
        // An equal size passes; only a payload larger than the partition is refused, both shown in
        // hex.
        if (d <= limit) {
            return true;
        }
        return refuse(QString::fromLatin1(text) + pair(hex(d), hex(limit)));
    }

    bool versionMatches(unsigned fileVersion, unsigned boxVersion, const char *text, bool inHex) {
        // A file version of 255 matches any box version.
        if (fileVersion == boxVersion || fileVersion == 255) {
            return true;
        }
        auto show = [inHex](unsigned v) { return inHex ? hex(v) : QString::number(v); };
        return refuse(QString::fromLatin1(text) + pair(show(fileVersion), show(boxVersion)));
    }

    bool logoRule(const QString &path) {
        unsigned overhead = 0, logo = 0, nonLogo = 0;
        const QByteArray native = QFile::encodeName(path);
        // When the library cannot report the sizes, the rule warns but lets the download go on.
        if (!KRXGetLogoSize(libraryOwner(), native.constData(), &overhead, &logo, &nonLogo)) {
            prompter_.warn(QStringLiteral("CheckLogoSize fail"));
            return true;
        }
        const int64_t room = int64_t{layout_.shareSize} - overhead - nonLogo;
        // Example: shareSize 0x100000, overhead 0x100, nonLogo 0x80000 and logoMinSize 0x80000
        // need 0x100100, so the file is refused and the message shows room 524032 (0x7FF00).
        if (int64_t{layout_.shareSize} < int64_t{layout_.logoMinSize} + overhead + nonLogo) {
            return refuse(QStringLiteral("LogoMinSize cannot be less than ") +
                          QString::number(layout_.logoMinSize) + QStringLiteral(" (<") +
                          QString::number(room) + QStringLiteral(")"));
        }
        return true;
    }

  private:
    const FlashLayout &layout_;
    Prompter &prompter_;
};

} // namespace

bool downloadRulesAllow(const QString &path, AppState &app, Prompter &prompter) {
    if (!checkFlashLayout(app.flashLayout, prompter)) {
        return false;
    }
    Rules r(app, prompter);
    const FlashLayout &l = app.flashLayout;

    QFile file(path);
    QByteArray head;
    qint64 length = 0;
    // A file that cannot be opened keeps length 0 and an empty head, and so falls into the refusal
    // below.
    if (file.open(QIODevice::ReadOnly)) {
        length = file.size();
        head = file.read(kSsuHeaderSize);
    }
    if (length <= 83 || head.size() < kSsuHeaderSize) {
        return r.refuse(QStringLiteral("File Length ") + QString::number(length) +
                        QStringLiteral("< SSU header length ") + QString::number(kSsuHeaderSize));
    }
    // The parsed header stays in the state even when a later rule refuses the file.
    SsuHeader &h = app.downloadSsuHeader;
    int pos = 0;
    // Read in the box's byte order: the file is checked as the box will read it.
    if (!parseSsuHeader(head, pos, h, l.bigEndian, prompter)) {
        return false;
    }

    if (!matchesOrWildcard(h.venderName, l.venderName)) {
        return r.refuse(QStringLiteral("The vender does not match with the STB!  [") +
                        pair(h.venderName, l.venderName));
    }
    if (!matchesOrWildcard(h.chipName, l.chipType)) {
        return r.refuse(QStringLiteral("the chip does not match with the STB!  [") +
                        pair(h.chipName, l.chipType));
    }
    if (!matchesOrWildcard(h.productModel, l.productModel)) {
        return r.refuse(QStringLiteral("The product module does not match with the STB!  [") +
                        pair(h.productModel, l.productModel));
    }

    const int64_t d = int64_t{h.fileLen} - kHeaderAndCrc;
    if (d <= 0) {
        return r.refuse(QStringLiteral("The SSU Size < SSUHeader size + CRC size!"));
    }
    switch (h.fileType) {
    case KRX_FILE_LOADER:
        return r.sizeWithin(d, l.loaderSize, "The Loader Size does not match with the STB!  [");
    case KRX_FILE_APPLICATION:
        return r.sizeWithin(d, l.app1Size, "The APP1 Size does not match with the STB!  [");
    case KRX_FILE_OTA:
        return r.sizeWithin(d, l.app2Size, "The APP2 Size does not match with the STB!  [");
    case KRX_FILE_PRIVATE_DATA:
        return r.sizeWithin(d, l.privateSize,
                            "The Private Data  Size does not match with the STB!  [");
    case KRX_FILE_USER_DB:
        return r.sizeWithin(d, l.dbSize, "The DB  Size does not match with the STB!  [") &&
               r.versionMatches(h.dataVersion, l.dbVersion,
                                "The DB Version does not match with the STB!  [", false);
    // The backup DB is compared with dbBackupSize in decimal, and no version is checked.
    case KRX_FILE_BACKUP_DB:
        if (d > l.dbBackupSize) {
            return r.refuse(QStringLiteral("The DB  Size does not match with the STB!  [") +
                            pair(QString::number(d), QString::number(l.dbBackupSize)));
        }
        return true;
    case KRX_FILE_SHARE_BANK:
        // The rules are joined by &&, so the logo rule runs only after both size and version pass.
        return r.sizeWithin(d, l.shareSize,
                            "The SharedBank  Size does not match with the STB!  [") &&
               r.versionMatches(h.dataVersion, l.shareVersion,
                                "The SharedBank Version does not match with the STB!  [", false) &&
               r.logoRule(path);
    case KRX_FILE_WHOLE_FLASH:
        // The whole flash compares its version with the DB version and shows both in hex.
        return r.sizeWithin(d, l.flashSize, "The SSU Size does not match with the STB!  [") &&
               r.versionMatches(h.dataVersion, l.dbVersion,
                                "The DB Version does not match with the STB!  [", true);
    case KRX_FILE_CUSTOMIZE:
        // Customize is never refused outright: a range that fails this test asks the user, and
        // only Yes allows the download.
        if (rangeLeavesPartitionsAlone(l, h.startAddr, d)) {
            return true;
        }
        return prompter.ask(QStringLiteral("The File covers other data, Are you sure you want to "
                                           "upgrade ?"),
                            QString(), PromptButtons::YesNo,
                            PromptIcon::Warning) == PromptAnswer::Yes;
    default:
        return r.refuse(QStringLiteral("File type error"));
    }
}

} // namespace vantor
