// Names: the length rule, single-byte and 0x11-marked double-byte fields.
#include "database/name_codec.h"
#include "shell/ansi_text.h"

#include <gtest/gtest.h>

using namespace vantor;

namespace {

// Each case compares a name with a field size given as text; by the case comments, a name holding
// any non-ASCII character costs two bytes per character plus one, so "Café Bar" needs 2 x 8 + 1 =
// 17 > 16, a lone "é" needs 3 > 2, eleven "é" need 23 ≤ 24 and twelve need 25 > 24, while plain
// ASCII costs one byte per character.
TEST(Names, LengthRule) {
    struct Case {
        QString text;
        const char *size;
        bool fits;
    } cases[] = {
        {"ABCDEFGHIJ", "16", true},
        {"ABCDEFGHIJKLMNOP", "16", true},
        {"ABCDEFGHIJKLMNOPQ", "16", false},
        {QString::fromUtf8("Caf\u00e9 Bar"), "16", false}, // 8 characters: 2 x 8 + 1 = 17
        {QString::fromUtf8("Caf\u00e9 Ba"), "16", true},   // 7: 15
        {QString::fromUtf8("\u00e9"), "2", false},
        {"", "16", true},
        {QString::fromUtf8("\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"),
         "24", true},
        {QString::fromUtf8(
             "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"),
         "24", false},
    };
    // The text is streamed on failure so the failing case can be named.
    for (const Case &c : cases)
        EXPECT_EQ(textFitsField(c.text, c.size), c.fits) << c.text.toStdString();
    // textByteLength counts code-page bytes, not the field cost above: "Café" is 5 bytes here even
    // though the fit rule charges 9 for it.
    EXPECT_EQ(textByteLength(QString::fromUtf8("Caf\u00e9")), 5);
    EXPECT_EQ(textByteLength("Cafe"), 4);
}

// The name is written only into the window at offset 2 of 16 bytes, zero-padded; the 'x' bytes on
// both sides prove nothing outside the window is touched.
TEST(Names, SingleByteFields) {
    QByteArray rec(30, 'x');
    encodeName("BBC One", rec, 2, 16);
    EXPECT_EQ(rec.mid(2, 16), QByteArray("BBC One\0\0\0\0\0\0\0\0\0", 16));
    EXPECT_EQ(rec.left(2), "xx");
    EXPECT_EQ(rec.mid(18), QByteArray(12, 'x'));
    EXPECT_EQ(decodeName(rec, 2, 16), "BBC One");
    // A longer name is cut to exactly 16 bytes with no terminator, and decoding still reads the
    // whole window.
    encodeName("ABCDEFGHIJKLMNOPQRS", rec, 2, 16);
    EXPECT_EQ(rec.mid(2, 16), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(decodeName(rec, 2, 16), "ABCDEFGHIJKLMNOP");
    // Decoding drops leading and trailing spaces and stops at the first NUL, so the "junk" after
    // it is never read.
    const QByteArray padded("  News 24 \0junk", 15);
    EXPECT_EQ(decodeName(padded, 0, 15), "News 24");
    // A window of 99 bytes from offset 10 runs past the 15-byte record, and the result is empty
    // rather than a partial read.
    EXPECT_EQ(decodeName(padded, 10, 99), ""); // outside the record
}

TEST(Names, NonAsciiUsesTheMarkedForm) {
    QByteArray rec(24, '\0');
    // Non-ASCII text is written as the 0x11 marker, then its code-page bytes, then a NUL.
    encodeName(QString::fromUtf8("Caf\u00e9"), rec, 0, 24);
    EXPECT_EQ(rec.left(6), QByteArray("\x11"
                                      "Caf\xE9\0",
                                      6));
    EXPECT_EQ(decodeName(rec, 0, 24), QString::fromUtf8("Caf\u00e9"));
    // A raw single-byte name with a high byte decodes in the code page.
    EXPECT_EQ(decodeName(QByteArray("T\xE9l\xE9\0", 5), 0, 5), QString::fromUtf8("T\u00e9l\u00e9"));
    // A marked field that is all ASCII keeps its text without the marker.
    EXPECT_EQ(decodeName(QByteArray("\x11"
                                    "ABC",
                                    4),
                         0, 4),
              "ABC");
}

TEST(Names, DoubleByteCodePageRoundTrips) {
    // The code page is process-wide, so both the skip path and the end of the test set it back to
    // 1252; otherwise later tests would run with a double-byte page.
    AnsiCodePage::set(936);
    if (!AnsiCodePage::isDoubleByte()) {
        AnsiCodePage::set(1252);
        GTEST_SKIP() << "no GBK converter on this system";
    }
    const QString text = QString::fromUtf8("\u4e2d\u6587 TV");
    // Each of the two characters takes two bytes and " TV" takes three: 2 + 2 + 3 = 7.
    EXPECT_EQ(textByteLength(text), 7);
    EXPECT_TRUE(textFitsField(text, "16"));
    QByteArray rec(24, '\0');
    encodeName(text, rec, 0, 24);
    // Marker, four bytes for the two characters, " TV" and the NUL make the 9 bytes checked.
    EXPECT_EQ(rec.left(9), QByteArray("\x11\xD6\xD0\xCE\xC4 TV\0", 9));
    EXPECT_EQ(decodeName(rec, 0, 24), text);
    // A double-byte character that does not fit whole is left out.
    QByteArray small(4, '\0');
    encodeName(QString::fromUtf8("\u4e2d\u6587"), small, 0, 4);
    // In the 4-byte field the marker and the first character fill 3 bytes; the second character
    // needs 2 but only 1 is left, so a NUL is written instead of half a character.
    EXPECT_EQ(small, QByteArray("\x11\xD6\xD0\0", 4));
    AnsiCodePage::set(1252);
}

TEST(Names, RawNameHex) {
    const QByteArray rec("\x11\xC4\xE3", 3);
    // Each byte becomes two upper-case hex digits.
    EXPECT_EQ(rawNameHex(rec, 0, 3), "11C4E3");
    QByteArray out;
    // Lower-case digits are accepted; "0" is refused because it gives no whole 3 bytes, and "Z" is
    // not a hex digit.
    EXPECT_TRUE(rawNameFromHex("11c4e3", 3, out));
    EXPECT_EQ(out, rec);
    EXPECT_FALSE(rawNameFromHex("0", 3, out));
    EXPECT_FALSE(rawNameFromHex("11C4EZ", 3, out));
}

} // namespace
