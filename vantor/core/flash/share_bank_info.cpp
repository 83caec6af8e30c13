/*
 * Reads the share-bank info file into a ShareBankInfo. The first 80 bytes are kept as the header,
 * and the words after them are read in the byte order that the header selects.
 */
#include "share_bank_info.h"

#include <QFile>

namespace vantor {

bool readShareBankInfo(const QString &path, ShareBankInfo &info) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray b = f.read(kShareBankInfoSize);
    if (b.size() < kShareBankInfoSize)
        return false;
    // Byte 79 is the last byte of the header, its Flags. A set bit 7 means the words are
    // little-endian; a clear bit means big-endian.
    const bool little = (static_cast<uint8_t>(b[79]) & 0x80) != 0;
    auto word = [&](int index) {
        const auto *p = reinterpret_cast<const uint8_t *>(b.constData()) + 80 + 4 * index;
        return little ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                            uint32_t(p[3]) << 24
                      : uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16 |
                            uint32_t(p[0]) << 24;
    };
    info.header = b.left(80);
    info.count = word(0);
    info.totalSize = word(1);
    // Word 2 is skipped. Sub-file i is at byte 80 + 4 × (3 + i), so the tenth size is in bytes 128
    // to 131, the end of the 132 bytes.
    for (int i = 0; i < kShareBankSubFileCount; ++i)
        info.sizes[i] = word(3 + i);
    return true;
}

} // namespace vantor
