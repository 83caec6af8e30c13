/*
 * Returns a flash layout marked valid and big-endian, with fixed identity strings and partitions
 * that each start where the previous one ends.
 */
#include "flash_layout_fixture.h"

namespace vantor {

FlashLayout sampleFlashLayout() {
    FlashLayout l;
    l.valid = true;
    l.bigEndian = true;
    l.venderName = QStringLiteral("VANTOR");
    l.chipType = QStringLiteral("VC3100");
    l.productModel = QStringLiteral("VT5600");
    l.softwareVersion = QStringLiteral("2.10");
    l.flashSize = 0x800000;
    l.loaderStart = 0;
    l.loaderSize = 0x20000;
    // Each start is the previous start plus its size: 0x20000 + 0x300000 = 0x320000 for the second
    // application.
    l.app1Start = 0x20000;
    l.app1Size = 0x300000;
    l.app2Start = 0x320000;
    l.app2Size = 0x200000;
    l.privateStart = 0x520000;
    l.privateSize = 0x10000;
    l.dbStart = 0x530000;
    l.dbSize = 0x20000;
    l.dbBackupSize = 0x20000;
    l.dbVersion = 3;
    // The share area comes after the database and its backup: 0x530000 + 0x20000 + 0x20000 =
    // 0x570000.
    l.shareStart = 0x570000;
    l.shareSize = 0x80000;
    l.shareVersion = 2;
    l.logoMinSize = 0x1000;
    return l;
}

} // namespace vantor
