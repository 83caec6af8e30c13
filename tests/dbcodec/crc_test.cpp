/*
 * Checks KRXGetCRC32 with seed 0 against a fixed check value for "123456789", against 0xFFFFFFFF
 * for empty input, and against referenceCrc32 over random data at lengths on both sides of
 * multiples of 8.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "dbcodec.h"
#include "ssu_fixture.h"

TEST(Crc32, MatchesCheckValueAndBitwiseReference) {
    const std::string check = "123456789";
    EXPECT_EQ(KRXGetCRC32(0, reinterpret_cast<const unsigned char *>(check.data()), 9),
              0x0376E6E7u);
    EXPECT_EQ(KRXGetCRC32(0, nullptr, 0), 0xFFFFFFFFu);

    std::mt19937 rng(7);
    ByteVec data(1031);
    for (auto &b : data)
        b = static_cast<unsigned char>(rng());
    for (size_t n : {1, 7, 8, 9, 15, 16, 17, 80, 1031})
        EXPECT_EQ(KRXGetCRC32(0, data.data(), static_cast<unsigned>(n)),
                  referenceCrc32(data.data(), n));
}
