/*
 * Decides whether the loaded flash layout can be the base for SSU headers and derives values from
 * it. headerFromLayout first runs checkFlashLayout, picks a start, length and version for the file
 * type, and then fills the caller's header. partitionLimit gives each file type's size cap and
 * falls back to kNoLayoutLimit. rangeLeavesPartitionsAlone calls partitionLimit with type -1,
 * which falls through to the flash size, and then tests the range for overlap with every nonzero
 * partition.
 */
#include "flash_layout_rules.h"

#include "dbcodec.h"
#include "shell/active_type.h"
#include "shell/prompter.h"

namespace vantor {

namespace {

// Used only in the warning text; the check itself compares against 0xFFFF, so a flash size of
// 65536 or more passes.
constexpr int32_t kBankSize = 65536;
// Added to a partition's length to give the header's fileLen; the header file's comments describe
// it as header plus CRC.
constexpr uint32_t kHeaderAndCrc = 84;

// The members are 64-bit so that start plus size cannot overflow the int32_t layout fields.
struct Partition {
    int64_t start;
    int64_t size;
};

// The partitions a customised range must not cover; the database counts with its backup.
QList<Partition> partitions(const FlashLayout &l) {
    // The database and its backup form one partition, with their sizes added in 64 bits.
    return {{l.loaderStart, l.loaderSize},
            {l.app1Start, l.app1Size},
            {l.app2Start, l.app2Size},
            {l.privateStart, l.privateSize},
            {l.dbStart, int64_t{l.dbSize} + l.dbBackupSize},
            {l.shareStart, l.shareSize}};
}

} // namespace

bool checkFlashLayout(const FlashLayout &layout, Prompter &prompter) {
    // An unloaded layout fails with no message; only the checks below warn.
    if (!layout.valid) {
        return false;
    }
    QString error;
    // Only the first failing check is reported, in this order: flash size, software version, chip,
    // vendor.
    if (layout.flashSize <= 0xFFFF) {
        error = QStringLiteral("Flash total size ") + QString::number(layout.flashSize) +
                QStringLiteral(" < Flash bank size ") + QString::number(kBankSize);
    } else if (layout.softwareVersion.isEmpty()) {
        error = QStringLiteral("Program version is null ");
    } else if (layout.chipType.isEmpty()) {
        error = QStringLiteral("Program Chip is null ");
    } else if (layout.venderName.isEmpty()) {
        error = QStringLiteral("Program Vender is null ");
    }
    if (!error.isEmpty()) {
        prompter.warn(error, QString::fromLatin1(kLayoutErrorTitle));
        return false;
    }
    return true;
}

// A type that is not listed, such as the -1 passed by rangeLeavesPartitionsAlone, gets the whole
// flash size.
int64_t partitionLimit(const FlashLayout &l, int fileType) {
    if (!l.valid) {
        return kNoLayoutLimit;
    }
    int64_t size = 0;
    switch (fileType) {
    case KRX_FILE_LOADER:
        size = l.loaderSize;
        break;
    case KRX_FILE_APPLICATION:
        size = l.app1Size;
        break;
    case KRX_FILE_OTA:
        size = l.app2Size;
        break;
    case KRX_FILE_PRIVATE_DATA:
        size = l.privateSize;
        break;
    case KRX_FILE_USER_DB:
        size = l.dbSize;
        break;
    case KRX_FILE_BACKUP_DB:
        // The backup has no cap of its own when there is no database: with dbSize 0 this yields
        // kNoLayoutLimit whatever the backup size is.
        size = l.dbSize == 0 ? 0 : l.dbBackupSize;
        break;
    case KRX_FILE_SHARE_BANK:
        size = l.shareSize;
        break;
    default:
        size = l.flashSize;
    }
    // A size of 0 means the layout sets no limit, not a limit of 0.
    return size == 0 ? kNoLayoutLimit : size;
}

// `h` is both read and written: Customize takes its start and length from `h` before the fields
// are overwritten.
bool headerFromLayout(const FlashLayout &l, int fileType, SsuHeader &h, Prompter &prompter) {
    if (!checkFlashLayout(l, prompter)) {
        return false;
    }
    struct Placement {
        int64_t start;
        int64_t length;
        uint8_t version;
    };
    Placement p{};
    switch (fileType) {
    case KRX_FILE_LOADER:
        p = {l.loaderStart, l.loaderSize, 0};
        break;
    case KRX_FILE_APPLICATION:
        p = {l.app1Start, l.app1Size, 0};
        break;
    case KRX_FILE_OTA:
        p = {l.app2Start, l.app2Size, 0};
        break;
    case KRX_FILE_PRIVATE_DATA:
        p = {l.privateStart, l.privateSize, 0};
        break;
    case KRX_FILE_USER_DB:
        p = {l.dbStart, l.dbSize, static_cast<uint8_t>(l.dbVersion & 0xFF)};
        break;
    case KRX_FILE_BACKUP_DB:
        // The backup sits directly behind the database: dbStart 0x20000 with dbSize 0x10000 places
        // it at 0x30000.
        p = {int64_t{l.dbStart} + l.dbSize, l.dbBackupSize,
             static_cast<uint8_t>(l.dbVersion & 0xFF)};
        break;
    case KRX_FILE_SHARE_BANK:
    case KRX_FILE_DEFAULT_DB:
    case kActivePowerLogo:
    case kActiveTvLogo:
    case kActiveRadioLogo:
    case kActiveSysParams:
    case kActiveKeyMaps:
        // The share bank, the default database and each active type all take the share partition
        // and the share version.
        p = {l.shareStart, l.shareSize, l.shareVersion};
        break;
    case KRX_FILE_WHOLE_FLASH:
        p = {l.loaderStart, l.flashSize, 0};
        break;
    case KRX_FILE_CUSTOMIZE:
        p = {h.startAddr, h.fileLen, 0};
        break;
    default:
        prompter.warn(QStringLiteral("File Type error"));
        return false;
    }
    h.venderName = l.venderName;
    h.chipName = l.chipType;
    h.productModel = l.productModel;
    h.softwareVersion = l.softwareVersion;
    h.flags = l.endianByte;
    h.startAddr = static_cast<uint32_t>(p.start);
    h.dataOffset = 0;
    h.dataVersion = p.version;
    // Example: an app1Size of 0x100000 gives a fileLen of 0x100054. The value is truncated to 32
    // bits before 84 is added.
    h.fileLen = static_cast<uint32_t>(p.length) + kHeaderAndCrc;
    return true;
}

bool rangeLeavesPartitionsAlone(const FlashLayout &l, int64_t start, int64_t length) {
    if (length == 0) {
        return true;
    }
    // With type -1 the limit is the flash size when a layout is loaded and its size is nonzero,
    // and 64 MiB otherwise. A range that ends exactly at the limit is rejected: with a flash size
    // of 0x400000, start 0x3F0000 and length 0x10000 fail.
    if (start + length >= partitionLimit(l, -1)) {
        return false;
    }
    // With no layout loaded only the size limit above applies.
    if (!l.valid) {
        return true;
    }
    for (const Partition &p : partitions(l)) {
        // A half-open overlap test that skips zero-size partitions: a partition at 0x10000 of size
        // 0x10000 covers [0x10000, 0x20000), so a range starting at 0x20000 passes.
        if (p.size > 0 && start < p.start + p.size && p.start < start + length) {
            return false;
        }
    }
    return true;
}

} // namespace vantor
