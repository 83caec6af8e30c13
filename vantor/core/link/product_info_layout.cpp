/*
 * Copies a parsed product information block into the flash layout record. Its texts are decoded
 * with the ANSI code page, and its unsigned numbers are reinterpreted as the record's signed
 * types. captionSuffix then builds a caption suffix from that record.
 */
#include "product_info_layout.h"

#include "shell/ansi_text.h"

namespace vantor {

namespace {

QString text(const std::string &s) {
    // The bytes are taken by the string's size, not up to a NUL; parseProductInfo has already
    // stopped each text at its first NUL.
    return AnsiCodePage::decode(QByteArray(s.data(), static_cast<qsizetype>(s.size())));
}

} // namespace

FlashLayout flashLayoutFromProductInfo(const link::ProductInfo &i) {
    FlashLayout l;
    l.bigEndian = i.bigEndian;
    l.endianByte = i.endianByte;
    l.venderName = text(i.venderName);
    l.chipType = text(i.chipType);
    l.productModel = text(i.productModel);
    l.softwareVersion = text(i.softwareVersion);
    l.nimType = text(i.nimType);
    l.cfgVersion = i.cfgVersion;
    // Addresses and sizes are signed 32-bit in the record: the bit pattern is kept.
    l.flashSize = static_cast<int32_t>(i.flashSize);
    // The 16-bit fields wrap the same way as the 32-bit ones: a ramSize of 0x8000 becomes -32768,
    // as a 32-bit 0xFFFFFFFF becomes -1.
    l.ramSize = static_cast<int16_t>(i.ramSize);
    l.e2promSize = static_cast<int16_t>(i.e2promSize);
    l.loaderStart = static_cast<int32_t>(i.loaderStart);
    l.loaderSize = static_cast<int32_t>(i.loaderSize);
    l.app1Start = static_cast<int32_t>(i.app1Start);
    l.app1Size = static_cast<int32_t>(i.app1Size);
    l.app2Start = static_cast<int32_t>(i.app2Start);
    l.app2Size = static_cast<int32_t>(i.app2Size);
    l.shareStart = static_cast<int32_t>(i.shareStart);
    l.shareSize = static_cast<int32_t>(i.shareSize);
    l.logoMinSize = static_cast<int32_t>(i.logoMinSize);
    l.privateStart = static_cast<int32_t>(i.privateStart);
    l.privateSize = static_cast<int32_t>(i.privateSize);
    l.dbStart = static_cast<int32_t>(i.dbStart);
    l.dbSize = static_cast<int32_t>(i.dbSize);
    l.dbBackupSize = static_cast<int32_t>(i.dbBackupSize);
    l.backupType = static_cast<int16_t>(i.backupType);
    l.dbVersion = i.dbVersion;
    l.shareVersion = i.shareVersion;
    l.defDbVersion = i.defDBVersion;
    l.reserved1 = i.reserved1;
    l.reserved2 = static_cast<int32_t>(i.reserved2);
    l.reserved3 = static_cast<int32_t>(i.reserved3);
    l.reserved4 = i.reserved4;
    l.reserved5 = static_cast<int32_t>(i.reserved5);
    l.reserved6 = static_cast<int32_t>(i.reserved6);
    l.reserved7 = i.reserved7;
    l.valid = i.valid;
    return l;
}

QString captionSuffix(const FlashLayout &layout) {
    static const char *const kSystems[] = {"DVB-S ", "DVB-T ", "DVB-C "};
    // endianByte picks the prefix: 0, 1 and 2 give "DVB-S ", "DVB-T " and "DVB-C ", so 1 with
    // vendor "Abc" yields "DVB-T Abc". Any larger value gives an empty suffix rather than indexing
    // past the table.
    if (layout.endianByte > 2) {
        return QString();
    }
    return QString::fromLatin1(kSystems[layout.endianByte]) + layout.venderName;
}

} // namespace vantor
