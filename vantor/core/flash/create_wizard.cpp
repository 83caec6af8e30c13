/*
 * Backs the Create Wizard's pages. partitionOf maps a file type to its partition in the flash
 * layout, which decides both which types can be chosen and the start and size the Information page
 * starts with. Calls follow the pages: defaults, the header page check, finish, and then the wrap
 * step for types that carry a raw file. Each check stops at the first failure with a warning.
 * finishCreateWizard fills the SsuHeader that writeWrappedSsuFile composes into bytes and hands to
 * the codec library.
 */
#include "create_wizard.h"

#include "../shell/check_writable.h"
#include "../shell/number_text.h"
#include "../shell/prompter.h"
#include "dbcodec.h"
#include "flash_layout_rules.h"

#include <QFile>
#include <QFileInfo>

namespace vantor {

namespace {

constexpr int kOtherType = 99; // any type without a partition of its own: the whole flash

// Returns false so each check can end with a single return fail(...).
bool fail(Prompter &prompter, const QString &text, const QString &title = {}) {
    prompter.ask(text, title, PromptButtons::Ok, PromptIcon::Warning);
    return false;
}

struct Partition {
    int32_t start;
    int32_t size;
};

// The partition a type's defaults come from; Customize has none.
std::optional<Partition> partitionOf(int fileType, const FlashLayout &l) {
    // Types not listed here, Customize among them, have no partition and so get no start or size
    // defaults.
    switch (fileType) {
    case KRX_FILE_LOADER:
        return Partition{l.loaderStart, l.loaderSize};
    case KRX_FILE_APPLICATION:
        return Partition{l.app1Start, l.app1Size};
    case KRX_FILE_OTA:
        return Partition{l.app2Start, l.app2Size};
    case KRX_FILE_PRIVATE_DATA:
        return Partition{l.privateStart, l.privateSize};
    case KRX_FILE_USER_DB:
        return Partition{l.dbStart, l.dbSize};
    case KRX_FILE_SHARE_BANK:
        return Partition{l.shareStart, l.shareSize};
    default:
        return std::nullopt;
    }
}

} // namespace

bool createWizardWrapsFile(int fileType) {
    return fileType == KRX_FILE_LOADER || fileType == KRX_FILE_APPLICATION ||
           fileType == KRX_FILE_OTA || fileType == KRX_FILE_PRIVATE_DATA ||
           fileType == KRX_FILE_CUSTOMIZE;
}

bool createWizardTypeEnabled(int fileType, const FlashLayout &layout) {
    if (fileType == KRX_FILE_CUSTOMIZE)
        return true;
    const auto p = partitionOf(fileType, layout);
    if (!p)
        return false;
    // Without a loaded layout every partitioned type stays selectable; with one, only those whose
    // partition size is nonzero. Types without a partition, other than Customize, are never
    // enabled.
    return !layout.valid || p->size != 0;
}

uint8_t modelTypeForProductModel(const QString &model) {
    // The tests run in order, so a model text holding both "540" and "590" selects 540.
    if (model.contains(QLatin1String("540")) || model.contains(QLatin1String("560")))
        return kModelType540;
    if (model.contains(QLatin1String("580")) || model.contains(QLatin1String("590")))
        return kModelType590;
    return kModelTypeNone;
}

void fillCreateWizardDefaults(CreateWizardEntry &e, const FlashLayout &layout) {
    // Only empty texts take a default, so typed values survive a repeated call.
    auto fill = [](QString &field, const QString &from) {
        if (field.isEmpty())
            field = from;
    };
    fill(e.vendor, layout.venderName);
    fill(e.chip, layout.chipType);
    fill(e.model, layout.productModel);
    fill(e.version, layout.softwareVersion);
    // The optionals are filled only while unset, so an explicit false is kept; little defaults to
    // true only for a loaded little-endian layout.
    if (!e.little)
        e.little = layout.valid && !layout.bigEndian;
    // This runs after the model text has been filled, so an untyped model takes its choice from
    // the layout's product model.
    if (!e.modelType)
        e.modelType = modelTypeForProductModel(e.model);

    if (const auto p = partitionOf(e.fileType, layout)) {
        fill(e.startText, formatNumberText(p->start));
        fill(e.sizeText, formatNumberText(p->size));
    }
    // The version default depends on the type: the layout's dbVersion for the user DB,
    // shareVersion for the share bank, and "0" for the rest. Only the user DB gets a backup
    // default, ticked when dbBackupSize is nonzero.
    if (e.fileType == KRX_FILE_USER_DB) {
        fill(e.dbVersionText, QString::number(layout.dbVersion));
        if (!e.backup)
            e.backup = layout.dbBackupSize != 0;
    } else if (e.fileType == KRX_FILE_SHARE_BANK) {
        fill(e.dbVersionText, QString::number(layout.shareVersion));
    } else {
        fill(e.dbVersionText, QStringLiteral("0"));
    }
}

bool checkCreateWizardHeaderPage(const CreateWizardEntry &e, Prompter &prompter) {
    // Length counts UTF-16 units; an empty text or one longer than 16 fails.
    auto fits = [](const QString &t) { return !t.isEmpty() && t.size() <= 16; };
    if (!fits(e.vendor))
        return fail(prompter,
                    QStringLiteral("Vender Name can not be null or longer than 16 characters!"));
    if (!fits(e.chip))
        return fail(prompter,
                    QStringLiteral("Chip Type can not be null or longer than 16characters!"));
    if (!fits(e.model))
        return fail(prompter,
                    QStringLiteral("Product Model can not be null or longer than 16 characters!"));
    if (!fits(e.version))
        return fail(prompter,
                    QStringLiteral("Version can not be null or longer than 16 characters!"));
    // An unset model type and an explicit kModelTypeNone fail alike.
    if (e.modelType.value_or(kModelTypeNone) == kModelTypeNone)
        return fail(prompter, QStringLiteral("Model Type can not be null!"));
    return true;
}

bool finishCreateWizard(const CreateWizardEntry &e, const FlashLayout &layout, SsuHeader &out,
                        Prompter &prompter) {
    const auto start = parseNumberText(e.startText);
    if (!start)
        return fail(prompter, QStringLiteral("Start bank must be a number!"));
    // Addresses are unsigned: a pattern with the top bit set lies above any flash.
    if (static_cast<uint32_t>(*start) >= partitionLimit(layout, kOtherType))
        return fail(prompter, QStringLiteral("Data Start Bank can not larger than flash size!"));

    // An empty size stays 0. Wrapped types then take the source file's length, while the user DB
    // and share bank fail their range check.
    int64_t size = 0;
    if (!e.sizeText.trimmed().isEmpty()) {
        const auto s = parseNumberText(e.sizeText);
        if (!s)
            return fail(prompter, QStringLiteral("Data size must be a number!"));
        size = *s;
    }

    const int64_t limit = partitionLimit(layout, e.fileType);
    const bool wraps = createWizardWrapsFile(e.fileType);
    int64_t fileLength = 0;
    if (wraps) {
        const QFileInfo src(e.sourceFile);
        if (e.sourceFile.isEmpty() || !src.isFile())
            return fail(prompter,
                        QStringLiteral("File:") + e.sourceFile + QStringLiteral(" no exist!"),
                        QString::fromLatin1(kCreateSsuTitle));
        fileLength = src.size();
        // Example: a 1000-byte source with an empty size gives size 1000; a typed size of 500
        // passes the limit test but is refused further down as smaller than the file.
        if (fileLength > limit)
            return fail(prompter,
                        QStringLiteral("File size must smaller than ") + QString::number(limit));
        if (size == 0)
            size = fileLength;
        if (size > limit)
            return fail(prompter,
                        QStringLiteral("Data size must smaller than ") + QString::number(limit));
    } else if (e.fileType == KRX_FILE_USER_DB || e.fileType == KRX_FILE_SHARE_BANK) {
        // Types that neither wrap a file nor hold a database or share bank skip all size checks.
        if (size < 1 || size > limit)
            return fail(prompter, QStringLiteral("Data size must smaller than ") +
                                      QString::number(limit) +
                                      QStringLiteral(" or larger than 0!"));
        // Example: 0x30000 (196608) is three 64k banks and passes; 0x28000 leaves a remainder and
        // is refused.
        if (e.fileType == KRX_FILE_USER_DB && size % 65536 != 0)
            return fail(prompter, QStringLiteral("Data size must be an integer multiple of 64k"));
    }
    if (wraps && size < fileLength)
        return fail(prompter, QStringLiteral("Data size must not smaller than file lenght ") +
                                  QString::number(fileLength));

    const auto dbVersion = parseNumberText(e.dbVersionText);
    if (!dbVersion)
        return fail(prompter, QStringLiteral("Database version must be a number!"));
    // The accepted range 0 to 255 is the span of the uint8_t the version is cast to.
    if (*dbVersion < 0 || *dbVersion > 255)
        return fail(prompter, QStringLiteral("DB Version must smaller than 255!"));

    // Fields not assigned below keep what clear() leaves.
    out.clear();
    out.venderName = e.vendor;
    out.productModel = e.model;
    out.chipName = e.chip;
    out.softwareVersion = e.version;
    // The model type fills the low bits, and 0x80 marks little-endian; 590 with little set gives 2
    // | 0x80 = 0x82.
    out.flags = static_cast<uint8_t>(e.modelType.value_or(kModelTypeNone) |
                                     (e.little.value_or(false) ? 0x80 : 0));
    out.fileType = static_cast<uint16_t>(e.fileType);
    // FileLen is the data size plus kSsuMinFileSize, not the data size alone.
    out.fileLen = static_cast<uint32_t>(size + kSsuMinFileSize);
    out.startAddr = static_cast<uint32_t>(*start);
    out.dataOffset = 0;
    out.dataVersion = static_cast<uint8_t>(*dbVersion);
    return true;
}

bool writeWrappedSsuFile(const SsuHeader &header, const QString &sourceFile, const QString &output,
                         Prompter &prompter) {
    const QString title = QString::fromLatin1(kCreateSsuTitle);
    // Writability is checked before any bytes are composed, so a read-only target fails without
    // calling the library.
    if (!checkWritable(output, QStringLiteral("Save Database to File"),
                       accessDeniedMessage(kFolderReadOnly), prompter))
        return false;
    QByteArray bytes;
    int pos = 0;
    if (!composeSsuHeader(header, bytes, pos))
        return fail(prompter, QStringLiteral("Create ssu file Header fails!"), title);
    const QByteArray src = QFile::encodeName(sourceFile);
    const QByteArray dst = QFile::encodeName(output);
    // The library reads the source and writes the output itself from the composed header bytes; a
    // zero result is the failure.
    if (KRXSSUFile(libraryOwner(), header.fileType, KRX_SSU_CREATE,
                   reinterpret_cast<unsigned char *>(bytes.data()), src.constData(),
                   dst.constData()) == 0)
        return fail(prompter, QStringLiteral("Create ssu file fails!"), title);
    return true;
}

} // namespace vantor
