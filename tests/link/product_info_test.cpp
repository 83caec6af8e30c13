/*
 * Tests parseProductInfo against information blocks built byte by byte at fixed offsets. makeBlock
 * writes every field in either byte order, either in the versioned form with a two-byte prefix of
 * endian flag and config version, or in the old form without it. A logo minimum size is inserted
 * only for config version 1, which shifts the later fields by four bytes. expectCommonFields
 * checks the values all forms share, and the other tests cover old-form endianness, unknown config
 * versions, text truncation and short buffers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "proto/product_info.h"

using vantor::link::parseProductInfo;
using vantor::link::ProductInfo;

namespace {

using Block = std::vector<unsigned char>;

// Writes the low width bytes of v at offset at, most significant first when big is set. For
// example, 0x0103 with width 2 gives 01 03 when big and 03 01 otherwise.
void put(Block &b, size_t at, uint32_t v, size_t width, bool big) {
    for (size_t i = 0; i < width; ++i) {
        b[at + i] = static_cast<unsigned char>(big ? v >> (8 * (width - 1 - i)) : v >> (8 * i));
    }
}

void putText(Block &b, size_t at, const char *s) {
    // The terminating NUL is not copied; the zero-filled block supplies it unless the text fills
    // its field.
    std::memcpy(&b[at], s, std::strlen(s));
}

// A block written at the offsets of the information table: base b, then c = b + 120 or 124.
Block makeBlock(bool versioned, bool big, int cfgVersion, uint8_t systemByte) {
    Block b(1024, 0);
    size_t base = 0;
    if (versioned) {
        // A first byte of 1 marks the block as big-endian.
        b[0] = big ? 1 : 0;
        b[1] = static_cast<unsigned char>(cfgVersion);
        base = 2;
    }
    putText(b, base + 0, "VANTOR");
    putText(b, base + 16, "VC3100");
    putText(b, base + 32, "VT5600");
    putText(b, base + 48, "2.10");
    put(b, base + 64, 0x800000, 4, big);
    put(b, base + 68, 256, 2, big);
    put(b, base + 70, 64, 2, big);
    putText(b, base + 72, "NIM-A");
    // Four start/size pairs from offset 88. The second to fourth are read back as app1, app2 and
    // share bank.
    const uint32_t parts[] = {0x0,      0x20000,  0x20000,  0x300000,
                              0x320000, 0x200000, 0x570000, 0x80000};
    for (size_t i = 0; i < 8; ++i) {
        put(b, base + 88 + 4 * i, parts[i], 4, big);
    }
    size_t c = base + 120;
    // Only config version 1 carries the logo minimum size at base + 120. Other versions keep the
    // later fields starting there.
    if (versioned && cfgVersion == 1) {
        put(b, base + 120, 0x1234, 4, big);
        c = base + 124;
    }
    put(b, c + 0, 0x520000, 4, big);
    put(b, c + 4, 0x10000, 4, big);
    put(b, c + 8, 0x530000, 4, big);
    put(b, c + 12, 0x20000, 4, big);
    put(b, c + 16, 0x10000, 4, big);
    put(b, c + 20, 1, 2, big);
    put(b, c + 22, 0x0103, 2, big);
    b[c + 24] = 7;
    // In the old form base is 0 and c is 120, so the system byte lands at 145.
    b[c + 25] = systemByte;
    b[c + 26] = 9;
    b[c + 27] = 0xA1;
    put(b, c + 28, 0xA2A2A2A2, 4, big);
    put(b, c + 32, 0xA3A3A3A3, 4, big);
    b[c + 36] = 0xA4;
    put(b, c + 37, 0xA5A5A5A5, 4, big);
    put(b, c + 41, 0xA6A6A6A6, 4, big);
    b[c + 45] = 0xA7;
    return b;
}

void expectCommonFields(const ProductInfo &i) {
    EXPECT_TRUE(i.valid);
    EXPECT_EQ(i.venderName, "VANTOR");
    EXPECT_EQ(i.chipType, "VC3100");
    EXPECT_EQ(i.productModel, "VT5600");
    EXPECT_EQ(i.softwareVersion, "2.10");
    EXPECT_EQ(i.nimType, "NIM-A");
    EXPECT_EQ(i.flashSize, 0x800000u);
    EXPECT_EQ(i.ramSize, 256);
    EXPECT_EQ(i.e2promSize, 64);
    EXPECT_EQ(i.app1Start, 0x20000u);
    EXPECT_EQ(i.app2Size, 0x200000u);
    EXPECT_EQ(i.shareStart, 0x570000u);
    EXPECT_EQ(i.shareSize, 0x80000u);
    EXPECT_EQ(i.privateStart, 0x520000u);
    EXPECT_EQ(i.dbStart, 0x530000u);
    EXPECT_EQ(i.dbSize, 0x20000u);
    EXPECT_EQ(i.dbBackupSize, 0x10000u);
    EXPECT_EQ(i.backupType, 1);
    EXPECT_EQ(i.dbVersion, 0x0103);
    EXPECT_EQ(i.shareVersion, 7);
    EXPECT_EQ(i.defDBVersion, 9);
    EXPECT_EQ(i.reserved1, 0xA1);
    EXPECT_EQ(i.reserved2, 0xA2A2A2A2u);
    EXPECT_EQ(i.reserved4, 0xA4);
    EXPECT_EQ(i.reserved6, 0xA6A6A6A6u);
    EXPECT_EQ(i.reserved7, 0xA7);
}

TEST(ProductInfo, VersionedFormBothByteOrders) {
    for (bool big : {true, false}) {
        // The system byte is chosen to agree with the byte order the prefix declares.
        const Block b = makeBlock(true, big, 1, big ? 0 : 0x80);
        const ProductInfo i = parseProductInfo(b.data(), b.size());
        SCOPED_TRACE(big);
        expectCommonFields(i);
        EXPECT_EQ(i.bigEndian, big);
        EXPECT_EQ(i.cfgVersion, 1);
        EXPECT_FALSE(i.cfgVersionWrong);
        EXPECT_EQ(i.logoMinSize, 0x1234u);
    }
}

TEST(ProductInfo, OldFormTakesByteOrderFromSystemByte) {
    for (uint8_t system : {uint8_t{0x01}, uint8_t{0x81}}) {
        // In the old form a system byte below 128 means big-endian: 0x01 is big and 0x81 is
        // little.
        const bool big = system < 128;
        const Block b = makeBlock(false, big, 0, system);
        ASSERT_EQ(b[145], system); // the system byte sits at 145 in the old form
        const ProductInfo i = parseProductInfo(b.data(), b.size());
        expectCommonFields(i);
        EXPECT_EQ(i.bigEndian, big);
        EXPECT_EQ(i.cfgVersion, 0);
        EXPECT_EQ(i.endianByte, system);
        EXPECT_EQ(i.logoMinSize, 0u);
    }
}

TEST(ProductInfo, WrongConfigVersionIsFlaggedAndReadWithoutLogoMinSize) {
    // Config version 3 is flagged, yet the block is still read with the fields at base + 120, and
    // system byte 2 comes back as endianByte.
    const Block b = makeBlock(true, true, 3, 2);
    const ProductInfo i = parseProductInfo(b.data(), b.size());
    EXPECT_TRUE(i.cfgVersionWrong);
    EXPECT_EQ(i.cfgVersion, 3);
    expectCommonFields(i);
    EXPECT_EQ(i.logoMinSize, 0u);
    EXPECT_EQ(i.endianByte, 2);
}

TEST(ProductInfo, TextsStopAtSixteenBytesOrNul) {
    Block b = makeBlock(true, true, 1, 0);
    std::memset(&b[2], 'A', 16);          // vendor fills its field, no NUL
    // The inner NUL ends the chip text after AB.
    std::memcpy(&b[2 + 16], "AB\0CD", 5); // chip with an inner NUL
    const ProductInfo i = parseProductInfo(b.data(), b.size());
    EXPECT_EQ(i.venderName, std::string(16, 'A'));
    EXPECT_EQ(i.chipType, "AB");
}

TEST(ProductInfo, ShortOrMissingBufferReadsZeros) {
    const Block b = makeBlock(true, true, 1, 0);
    // Only 40 bytes are passed, so the vendor at offsets 2 to 17 is complete while the flash size
    // at offset 66 reads as zero.
    const ProductInfo partial = parseProductInfo(b.data(), 40);
    EXPECT_EQ(partial.venderName, "VANTOR");
    EXPECT_EQ(partial.flashSize, 0u);
    // A null buffer still gives a valid result with empty fields.
    const ProductInfo none = parseProductInfo(nullptr, 0);
    EXPECT_TRUE(none.valid);
    EXPECT_EQ(none.venderName, "");
    // With every byte 0xFF, texts that lack a NUL run their full 16 bytes and numbers read as all
    // ones.
    const Block ff(1024, 0xFF);
    const ProductInfo all = parseProductInfo(ff.data(), ff.size());
    EXPECT_EQ(all.venderName.size(), 16u);
    EXPECT_EQ(all.flashSize, 0xFFFFFFFFu);
}

} // namespace
