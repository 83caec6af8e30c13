/*
 * Checks the number text helpers: parsing takes trimmed decimal text in the int32 range or 0X
 * hexadecimal of up to eight digits read as 32-bit two's complement, and returns nullopt for
 * anything else; formatting gives "0" for zero and upper-case 0X hexadecimal for the other values
 * tested.
 */
#include "shell/number_text.h"

#include <gtest/gtest.h>

using namespace vantor;

TEST(NumberText, ParsesDecimalAndHexadecimal) {
    struct Case {
        const char *text;
        std::optional<int32_t> value;
    } cases[] = {
        {"0", 0},
        {" 123 ", 123},
        {"-2147483648", INT32_MIN},
        {"2147483647", INT32_MAX},
        {"2147483648", std::nullopt},
        {"0x10", 16},
        {"0XfF", 255},
        {"0X7FFFFFFF", INT32_MAX},
        {"0XFFFFFFFF", -1},
        {"0X80000000", INT32_MIN},
        {"0X123456789", std::nullopt},
        {"0X", std::nullopt},
        {"0XG1", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"12a", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseNumberText(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(NumberText, FormatsAsUpperCaseHexadecimal) {
    EXPECT_EQ(formatNumberText(0), "0");
    EXPECT_EQ(formatNumberText(0x10000), "0X10000");
    EXPECT_EQ(formatNumberText(0xABC), "0XABC");
    // -1 is shown as its unsigned 32-bit pattern.
    EXPECT_EQ(formatNumberText(-1), "0XFFFFFFFF");
}
