/*
 * Checks the transfer link's checksum, frame and block builders against hand-worked layouts and a
 * bit-at-a-time CRC-16 written here. In xmodem_cal_chksum, mode -1 gives the CRC and mode 0 gives
 * the one-byte sum. The info frame is 132 bytes: SOH, type, its complement, 80 payload bytes
 * padded with 0xFF to 128, and a sum byte. A block is 1029 bytes: STX, number, complement, 1024
 * data bytes and a big-endian CRC.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "xferlink.h"

namespace {

// Bit-at-a-time CRC-16/XMODEM, independent of the library's table.
uint16_t bitwiseCrc16(const std::vector<unsigned char> &data) {
    // Polynomial 0x1021 with start value 0 and no reflection: each byte is folded into the high
    // half and shifted out MSB first.
    uint16_t crc = 0;
    for (unsigned char byte : data) {
        crc ^= static_cast<uint16_t>(byte << 8);
        for (int i = 0; i < 8; ++i) {
            crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021)
                                 : static_cast<uint16_t>(crc << 1);
        }
    }
    return crc;
}

std::vector<unsigned char> pattern(size_t n, unsigned seed) {
    std::vector<unsigned char> v(n);
    for (size_t i = 0; i < n; ++i) {
        // Index and seed are mixed so that each seed gives a different block and the bytes vary
        // within a block.
        v[i] = static_cast<unsigned char>((i * 31 + seed * 7 + (i >> 3)) & 0xFF);
    }
    return v;
}

TEST(XferlinkCrc, StandardCheckValue) {
    const unsigned char text[] = "123456789";
    // The nine ASCII digits, without the terminating zero, must give the check value 0x31C3.
    EXPECT_EQ(xmodem_cal_chksum(-1, text, 9), 0x31C3);
}

TEST(XferlinkCrc, MatchesBitwiseReferenceOnBlocks) {
    for (unsigned seed : {0u, 1u, 77u, 200u}) {
        const auto data = pattern(1024, seed);
        EXPECT_EQ(xmodem_cal_chksum(-1, data.data(), 1024), bitwiseCrc16(data)) << seed;
    }
}

TEST(XferlinkCrc, ChecksumModeAndBadArguments) {
    const unsigned char data[] = {0xFF, 0xFF, 0x03};
    // 255 + 255 + 3 = 513 = 0x201, of which only the low byte is kept.
    EXPECT_EQ(xmodem_cal_chksum(0, data, 3), 0x01); // 0x201 & 0xFF
    // A mode other than -1 or 0, a null buffer or a negative length all return 0.
    EXPECT_EQ(xmodem_cal_chksum(5, data, 3), 0);
    EXPECT_EQ(xmodem_cal_chksum(-1, nullptr, 3), 0);
    EXPECT_EQ(xmodem_cal_chksum(-1, data, -1), 0);
    EXPECT_EQ(xmodem_cal_chksum(-1, data, 0), 0); // empty input: initial value
}

TEST(XferlinkFrame, LayoutByHand) {
    std::vector<unsigned char> payload(80);
    for (int i = 0; i < 80; ++i) {
        payload[i] = static_cast<unsigned char>(i + 1);
    }
    std::vector<unsigned char> frame(132, 0xAA);
    // The 0xAA fill shows that the builder writes every one of the 132 bytes.
    ASSERT_EQ(XModemCreateInfoFrame(2, payload.data(), frame.data()), 132);
    EXPECT_EQ(frame[0], 0x01);
    EXPECT_EQ(frame[1], 2);
    // Type 2 and its complement 253 add up to 255.
    EXPECT_EQ(frame[2], 253);
    for (int i = 0; i < 80; ++i) {
        EXPECT_EQ(frame[3 + i], i + 1);
    }
    // Bytes 83 to 130 are the 48 padding bytes after the 80-byte payload.
    for (int i = 83; i < 131; ++i) {
        EXPECT_EQ(frame[i], 0xFF) << i;
    }
    // 1+..+80 = 3240, plus 48 * 255 = 12240; total 15480 = 0x3C78.
    EXPECT_EQ(frame[131], 0x78);
    // The sum covers the whole 128-byte data area, padding included.
    EXPECT_TRUE(XModem_CompareCheckSum(0, frame.data() + 3, 128, frame[131], 0));
    EXPECT_FALSE(XModem_CompareCheckSum(0, frame.data() + 3, 128, frame[131] ^ 1, 0));
}

TEST(XferlinkFrame, RefusesBadArguments) {
    std::vector<unsigned char> payload(80), frame(132);
    // Types outside 0 to 255, or a null pointer, produce no frame.
    EXPECT_EQ(XModemCreateInfoFrame(256, payload.data(), frame.data()), 0);
    EXPECT_EQ(XModemCreateInfoFrame(-1, payload.data(), frame.data()), 0);
    EXPECT_EQ(XModemCreateInfoFrame(0, nullptr, frame.data()), 0);
    EXPECT_EQ(XModemCreateInfoFrame(0, payload.data(), nullptr), 0);
}

TEST(XferlinkBlock, LayoutAndWrap) {
    const auto data = pattern(1024, 9);
    const uint16_t crc = bitwiseCrc16(data);
    struct Case {
        int number;
        unsigned char byte;
    };
    // Only the low byte of the block number is stored: 256 wraps to 0 and 513 to 1.
    for (const Case c : {Case{1, 1}, Case{255, 255}, Case{256, 0}, Case{513, 1}}) {
        std::vector<unsigned char> block(1029);
        ASSERT_EQ(XModemCreateOneBlock(c.number, 1024, data.data(), block.data()), 1029);
        EXPECT_EQ(block[0], 0x02);
        EXPECT_EQ(block[1], c.byte);
        EXPECT_EQ(block[1] + block[2], 255);
        EXPECT_TRUE(std::equal(data.begin(), data.end(), block.begin() + 3));
        EXPECT_EQ(block[1027], crc >> 8);
        EXPECT_EQ(block[1028], crc & 0xFF);
    }
    std::vector<unsigned char> block(1029);
    // This builder accepts only a 1024-byte data length.
    EXPECT_EQ(XModemCreateOneBlock(1, 128, data.data(), block.data()), 0);
    EXPECT_EQ(XModemCreateOneBlock(1, 1024, nullptr, block.data()), 0);
}

TEST(XferlinkCompare, OnlyChecksumModeAccepts) {
    const auto data = pattern(128, 3);
    const auto sum = static_cast<unsigned char>(xmodem_cal_chksum(0, data.data(), 128));
    // In sum mode the CRC argument plays no part, and CRC mode is refused by this comparison.
    EXPECT_TRUE(XModem_CompareCheckSum(0, data.data(), 128, sum, 0x1234));
    EXPECT_FALSE(XModem_CompareCheckSum(-1, data.data(), 128, sum, 0));
    EXPECT_FALSE(XModem_CompareCheckSum(0, nullptr, 128, sum, 0));
}

} // namespace
