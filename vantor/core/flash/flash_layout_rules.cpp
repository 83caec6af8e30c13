#include "flash_layout_rules.h"

#include "dbcodec.h"
#include "shell/active_type.h"
#include "shell/prompter.h"

namespace vantor {

namespace {

constexpr int32_t kBankSize = 65536;
constexpr uint32_t kHeaderAndCrc = 84;

struct Partition {
    int64_t start;
    int64_t size;
};

// The partitions a customised range must not cover; the database counts with its backup.
QList<Partition> partitions(const FlashLayout &l) {
    return {{l.LoaderStart, l.LoaderSize},
            {l.App1Start, l.App1Size},
            {l.App2Start, l.App2Size},
            {l.PrivateStart, l.PrivateSize},
            {l.DBStart, int64_t{l.DBSize} + l.DBBackupSize},
            {l.ShareStart, l.ShareSize}};
}

} // namespace

bool checkFlashLayout(const FlashLayout &layout, Prompter &prompter) {
    if (!layout.Valid) {
        return false;
    }
    QString error;
    if (layout.FlashSize <= 0xFFFF) {
        error = QStringLiteral("Flash total size ") + QString::number(layout.FlashSize) +
                QStringLiteral(" < Flash bank size ") + QString::number(kBankSize);
    } else if (layout.SoftwareVersion.isEmpty()) {
        error = QStringLiteral("Program version is null ");
    } else if (layout.ChipType.isEmpty()) {
        error = QStringLiteral("Program Chip is null ");
    } else if (layout.VenderName.isEmpty()) {
        error = QStringLiteral("Program Vender is null ");
    }
    if (!error.isEmpty()) {
        prompter.warn(error, QString::fromLatin1(kLayoutErrorTitle));
        return false;
    }
    return true;
}

int64_t partitionLimit(const FlashLayout &l, int fileType) {
    if (!l.Valid) {
        return kNoLayoutLimit;
    }
    int64_t size = 0;
    switch (fileType) {
    case KRX_FILE_LOADER:
        size = l.LoaderSize;
        break;
    case KRX_FILE_APPLICATION:
        size = l.App1Size;
        break;
    case KRX_FILE_OTA:
        size = l.App2Size;
        break;
    case KRX_FILE_PRIVATE_DATA:
        size = l.PrivateSize;
        break;
    case KRX_FILE_USER_DB:
        size = l.DBSize;
        break;
    case KRX_FILE_BACKUP_DB:
        size = l.DBSize == 0 ? 0 : l.DBBackupSize;
        break;
    case KRX_FILE_SHARE_BANK:
        size = l.ShareSize;
        break;
    default:
        size = l.FlashSize;
    }
    return size == 0 ? kNoLayoutLimit : size;
}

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
        p = {l.LoaderStart, l.LoaderSize, 0};
        break;
    case KRX_FILE_APPLICATION:
        p = {l.App1Start, l.App1Size, 0};
        break;
    case KRX_FILE_OTA:
        p = {l.App2Start, l.App2Size, 0};
        break;
    case KRX_FILE_PRIVATE_DATA:
        p = {l.PrivateStart, l.PrivateSize, 0};
        break;
    case KRX_FILE_USER_DB:
        p = {l.DBStart, l.DBSize, static_cast<uint8_t>(l.DBVersion & 0xFF)};
        break;
    case KRX_FILE_BACKUP_DB:
        p = {int64_t{l.DBStart} + l.DBSize, l.DBBackupSize,
             static_cast<uint8_t>(l.DBVersion & 0xFF)};
        break;
    case KRX_FILE_SHARE_BANK:
    case KRX_FILE_DEFAULT_DB:
    case kActivePowerLogo:
    case kActiveTvLogo:
    case kActiveRadioLogo:
    case kActiveSysParams:
    case kActiveKeyMaps:
        p = {l.ShareStart, l.ShareSize, l.ShareVersion};
        break;
    case KRX_FILE_WHOLE_FLASH:
        p = {l.LoaderStart, l.FlashSize, 0};
        break;
    case KRX_FILE_CUSTOMIZE:
        p = {h.StartAddr, h.FileLen, 0};
        break;
    default:
        prompter.warn(QStringLiteral("File Type error"));
        return false;
    }
    h.VenderName = l.VenderName;
    h.ChipName = l.ChipType;
    h.ProductModel = l.ProductModel;
    h.SoftwareVersion = l.SoftwareVersion;
    h.Flags = l.EndianByte;
    h.StartAddr = static_cast<uint32_t>(p.start);
    h.DataOffset = 0;
    h.DataVersion = p.version;
    h.FileLen = static_cast<uint32_t>(p.length) + kHeaderAndCrc;
    return true;
}

bool rangeLeavesPartitionsAlone(const FlashLayout &l, int64_t start, int64_t length) {
    if (length == 0) {
        return true;
    }
    if (start + length >= partitionLimit(l, -1)) {
        return false;
    }
    if (!l.Valid) {
        return true;
    }
    for (const Partition &p : partitions(l)) {
        if (p.size > 0 && start < p.start + p.size && p.start < start + length) {
            return false;
        }
    }
    return true;
}

} // namespace vantor
