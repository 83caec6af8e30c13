/*
 * Checks the library's bit-field reader and writer (KRXInBits, KRXWriteBits) in both bit
 * numberings chosen by KRXSetEndian, first against hand-picked values and then against a
 * bit-at-a-time model. The fixture resets library state before each test because the endian
 * setting is global and would otherwise carry over from the previous test. In the model,
 * big-endian numbering makes bit 0 the top bit of byte 0 and reads a field MSB first.
 * Little-endian numbering makes bit 0 the lowest bit of byte 0 and builds the field from its LSB.
 * Random sweeps also check that a write changes no bit outside its field.
 */
#include <gtest/gtest.h>

#include <random>

#include "dbcodec.h"
#include "message_recorder.h"

namespace {

// Bit-at-a-time model of the two numberings, written from the definition.
bool modelBit(const unsigned char *buf, int bit, bool bigEndian) {
    const unsigned char b = buf[bit / 8];
    // For example, absolute bit 10 is in byte 1: big-endian tests that byte's bit 7-2=5 (mask
    // 0x20), little-endian tests its bit 2 (mask 0x04).
    return bigEndian ? (b >> (7 - bit % 8)) & 1 : (b >> (bit % 8)) & 1;
}

// Big-endian shifts each bit in from the right, so the first bit of the field ends up as the
// highest bit. Little-endian puts bit pos+i at value bit i. Widths up to 32 fit in the uint32_t.
uint32_t modelRead(const unsigned char *buf, int pos, int width, bool bigEndian) {
    uint32_t v = 0;
    if (bigEndian) {
        for (int i = 0; i < width; ++i)
            v = (v << 1) | (modelBit(buf, pos + i, true) ? 1u : 0u);
        return v;
    }
    // Little-endian: the touched bytes as one little-endian integer, bits from the LSB.
    for (int i = 0; i < width; ++i) {
        const int abs = pos + i;
        if (modelBit(buf, abs, false))
            v |= 1u << i;
    }
    return v;
}

struct BitCase {
    bool bigEndian;
    unsigned char bytes[2];
    short pos, width;
    unsigned expected;
};

class BitsTest : public ::testing::Test {
  protected:
    void SetUp() override { resetLibraryState(); }
};

TEST_F(BitsTest, ReadsKnownFieldsInBothOrders) {
    // Trace for {false, {0x80, 0x01}, 7, 2}: little-endian bit 7 is 0x80's top bit and bit 8 is
    // 0x01's bottom bit, so both are 1 and the result is 0x3. The big-endian case mirrors this
    // with {0x01, 0x80}.
    const BitCase cases[] = {
        {true, {0x12, 0x34}, 0, 16, 0x1234}, {false, {0x12, 0x34}, 0, 16, 0x3412},
        {true, {0xA5, 0x00}, 4, 4, 0x5},     {false, {0xA5, 0x00}, 4, 4, 0xA},
        {false, {0xA5, 0x00}, 0, 4, 0x5},    {true, {0xA5, 0x00}, 0, 1, 1},
        {false, {0x80, 0x01}, 7, 2, 0x3},    {true, {0x01, 0x80}, 7, 2, 0x3},
    };
    for (const BitCase &c : cases) {
        // The reader takes its numbering from global state, so the mode must be set before every
        // read.
        KRXSetEndian(c.bigEndian ? 1 : 0);
        EXPECT_EQ(KRXInBits(c.bytes, c.pos, c.width), c.expected)
            << "be=" << c.bigEndian << " pos=" << c.pos << " width=" << c.width;
    }
}

TEST_F(BitsTest, WritesOnlyTheFieldBits) {
    unsigned char buf[4] = {};
    KRXSetEndian(1);
    // Writing 7 (binary 111) at bit 10 with width 3 sets bits 10 to 12, which all fall in byte 1.
    // Big-endian maps them to masks 0x20|0x10|0x08 = 0x38. Little-endian maps them to
    // 0x04|0x08|0x10 = 0x1C.
    KRXWriteBits(buf, 10, 3, 7);
    EXPECT_EQ(buf[0], 0);
    EXPECT_EQ(buf[1], 0x38);
    EXPECT_EQ(buf[2], 0);

    unsigned char le[4] = {};
    KRXSetEndian(0);
    KRXWriteBits(le, 10, 3, 7);
    EXPECT_EQ(le[1], 0x1C);
    EXPECT_EQ(le[0] | le[2] | le[3], 0);

    // Extra high bits of the value are dropped, neighbours survive.
    unsigned char full[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    // The endian mode is still 0 here. The low 8 bits of 0xF00 are zero, so bits 4 to 11 are
    // cleared: the top nibble of byte 0 and the bottom nibble of byte 1.
    KRXWriteBits(full, 4, 8, 0xF00);
    EXPECT_EQ(full[0], 0x0F);
    EXPECT_EQ(full[1], 0xF0);
    EXPECT_EQ(full[2], 0xFF);
}

TEST_F(BitsTest, AgreesWithBitModelEverywhereWithinFourBytes) {
    std::mt19937 rng(42);
    for (bool be : {true, false}) {
        KRXSetEndian(be ? 1 : 0);
        for (int pos = 0; pos < 16; ++pos) {
            // The condition keeps the field within the four bytes starting at byte pos/8. The
            // 8-byte buffer leaves room past the field to check neighbouring bits.
            for (int width = 1; pos % 8 + width <= 32; ++width) {
                unsigned char buf[8];
                for (auto &b : buf)
                    b = static_cast<unsigned char>(rng());
                unsigned char before[8];
                std::copy(buf, buf + 8, before);
                ASSERT_EQ(KRXInBits(buf, pos, width), modelRead(buf, pos, width, be))
                    << "be=" << be << " pos=" << pos << " width=" << width;
                const uint32_t v = static_cast<uint32_t>(rng());
                KRXWriteBits(buf, static_cast<short>(pos), static_cast<short>(width), v);
                // Width 32 needs its own mask because 1u << 32 is undefined.
                const uint32_t m = width == 32 ? 0xFFFFFFFFu : (1u << width) - 1;
                ASSERT_EQ(KRXInBits(buf, pos, width), v & m);
                // Every bit outside the field is unchanged.
                for (int bit = 0; bit < 64; ++bit) {
                    if (bit >= pos && bit < pos + width)
                        continue;
                    ASSERT_EQ(modelBit(buf, bit, be), modelBit(before, bit, be))
                        << "be=" << be << " pos=" << pos << " width=" << width << " bit=" << bit;
                }
            }
        }
    }
}

TEST_F(BitsTest, NeverTouchesAFifthByte) {
    // A field that would span five bytes is clipped to the four it starts in.
    for (bool be : {true, false}) {
        KRXSetEndian(be ? 1 : 0);
        unsigned char buf[6] = {0, 0, 0, 0, 0, 0xAB};
        // With bit 7 and width 32 the field would end at bit 38, in byte 4. The test expects byte
        // 4 to stay zero.
        KRXWriteBits(buf + 0, 7, 32, 0xFFFFFFFF);
        EXPECT_EQ(buf[4], 0) << be;
        EXPECT_EQ(buf[5], 0xAB);
        unsigned char wide[4] = {1, 2, 3, 4};
        // A 40-bit read is expected to equal the 32-bit read, and a negative position is expected
        // to read 0.
        EXPECT_EQ(KRXInBits(wide, 0, 40), KRXInBits(wide, 0, 32));
        EXPECT_EQ(KRXInBits(wide, -3, 4), 0u);
    }
}

} // namespace
