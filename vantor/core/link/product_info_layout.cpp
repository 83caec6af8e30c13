#include "product_info_layout.h"

#include "shell/ansi_text.h"

namespace vantor {

namespace {

QString text(const std::string &s) {
    return AnsiCodePage::decode(QByteArray(s.data(), static_cast<qsizetype>(s.size())));
}

} // namespace

FlashLayout flashLayoutFromProductInfo(const link::ProductInfo &i) {
    FlashLayout l;
    l.BigEndian = i.bigEndian;
    l.EndianByte = i.endianByte;
    l.VenderName = text(i.venderName);
    l.ChipType = text(i.chipType);
    l.ProductModel = text(i.productModel);
    l.SoftwareVersion = text(i.softwareVersion);
    l.NimType = text(i.nimType);
    l.CfgVersion = i.cfgVersion;
    // Addresses and sizes are signed 32-bit in the record: the bit pattern is kept.
    l.FlashSize = static_cast<int32_t>(i.flashSize);
    l.RamSize = static_cast<int16_t>(i.ramSize);
    l.E2promSize = static_cast<int16_t>(i.e2promSize);
    l.LoaderStart = static_cast<int32_t>(i.loaderStart);
    l.LoaderSize = static_cast<int32_t>(i.loaderSize);
    l.App1Start = static_cast<int32_t>(i.app1Start);
    l.App1Size = static_cast<int32_t>(i.app1Size);
    l.App2Start = static_cast<int32_t>(i.app2Start);
    l.App2Size = static_cast<int32_t>(i.app2Size);
    l.ShareStart = static_cast<int32_t>(i.shareStart);
    l.ShareSize = static_cast<int32_t>(i.shareSize);
    l.LogoMinSize = static_cast<int32_t>(i.logoMinSize);
    l.PrivateStart = static_cast<int32_t>(i.privateStart);
    l.PrivateSize = static_cast<int32_t>(i.privateSize);
    l.DBStart = static_cast<int32_t>(i.dbStart);
    l.DBSize = static_cast<int32_t>(i.dbSize);
    l.DBBackupSize = static_cast<int32_t>(i.dbBackupSize);
    l.BackupType = static_cast<int16_t>(i.backupType);
    l.DBVersion = i.dbVersion;
    l.ShareVersion = i.shareVersion;
    l.DefDBVersion = i.defDBVersion;
    l.Reserved1 = i.reserved1;
    l.Reserved2 = static_cast<int32_t>(i.reserved2);
    l.Reserved3 = static_cast<int32_t>(i.reserved3);
    l.Reserved4 = i.reserved4;
    l.Reserved5 = static_cast<int32_t>(i.reserved5);
    l.Reserved6 = static_cast<int32_t>(i.reserved6);
    l.Reserved7 = i.reserved7;
    l.Valid = i.valid;
    return l;
}

QString captionSuffix(const FlashLayout &layout) {
    static const char *const kSystems[] = {"DVB-S ", "DVB-T ", "DVB-C "};
    if (layout.EndianByte > 2) {
        return QString();
    }
    return QString::fromLatin1(kSystems[layout.EndianByte]) + layout.VenderName;
}

} // namespace vantor
