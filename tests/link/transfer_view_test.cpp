/*
 * Pins the text helpers of the transfer view: kilobytes rounded up, milliseconds as hh:mm:ss,
 * comma-grouped bit rates, and percentages, with a zero divisor giving zero.
 */
#include <gtest/gtest.h>

#include "transfer_view.h"

using namespace vantor;

TEST(TransferView, Texts) {
    EXPECT_EQ(kbText(0), QStringLiteral("0KB"));
    EXPECT_EQ(kbText(1), QStringLiteral("1KB"));
    EXPECT_EQ(kbText(1024), QStringLiteral("1KB"));
    EXPECT_EQ(kbText(1025), QStringLiteral("2KB"));
    EXPECT_EQ(hmsText(0), QStringLiteral("00:00:00"));
    // 3723999 ms is 1 h 2 min 3.999 s, and the fraction is dropped.
    EXPECT_EQ(hmsText(3723999), QStringLiteral("01:02:03"));
    EXPECT_EQ(rateText(0, 1000), QStringLiteral("0 bps"));
    EXPECT_EQ(rateText(500, 1000), QStringLiteral("500 bps"));
    EXPECT_EQ(rateText(11520, 1000), QStringLiteral("11,520 bps"));
    // 2469135 over 2000 ms is 1234567.5 per second, which is shown as 1,234,568.
    EXPECT_EQ(rateText(2469135, 2000), QStringLiteral("1,234,568 bps"));
    EXPECT_EQ(rateText(100, 0), QStringLiteral("0 bps"));
    EXPECT_EQ(percentText(1, 3), QStringLiteral("33%"));
    EXPECT_EQ(percentText(5, 0), QStringLiteral("0%"));
}
