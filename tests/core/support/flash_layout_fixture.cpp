#include "flash_layout_fixture.h"

namespace vantor {

FlashLayout sampleFlashLayout() {
    FlashLayout l;
    l.Valid = true;
    l.BigEndian = true;
    l.VenderName = QStringLiteral("VANTOR");
    l.ChipType = QStringLiteral("VC3100");
    l.ProductModel = QStringLiteral("VT5600");
    l.SoftwareVersion = QStringLiteral("2.10");
    l.FlashSize = 0x800000;
    l.LoaderStart = 0;
    l.LoaderSize = 0x20000;
    l.App1Start = 0x20000;
    l.App1Size = 0x300000;
    l.App2Start = 0x320000;
    l.App2Size = 0x200000;
    l.PrivateStart = 0x520000;
    l.PrivateSize = 0x10000;
    l.DBStart = 0x530000;
    l.DBSize = 0x20000;
    l.DBBackupSize = 0x20000;
    l.DBVersion = 3;
    l.ShareStart = 0x570000;
    l.ShareSize = 0x80000;
    l.ShareVersion = 2;
    l.LogoMinSize = 0x1000;
    return l;
}

} // namespace vantor
