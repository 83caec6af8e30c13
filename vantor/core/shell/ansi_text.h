// Text as the box and the old settings files store it: one byte per character in the
// system's ANSI code page, or two for the characters of a double-byte code page.
#pragma once

#include <QByteArray>
#include <QString>

namespace vantor {

class AnsiCodePage {
  public:
    // 1252 (western European) by default; double-byte pages such as 936, 950, 949 or 932
    // are taken from the system's converters, and an unknown page falls back to 1252.
    static void set(int codePage);
    static int current();
    static bool isDoubleByte();

    // Bytes of one character: 1 byte, or 2 (high byte first) for a double-byte character;
    // a character the page lacks becomes '?'.
    static QByteArray encodeChar(char32_t c);
    static QByteArray encode(const QString &text);
    // A single-byte character of the page.
    static char32_t decodeByte(unsigned char b);
    // A double-byte character from its two bytes; nothing when the pair names none.
    static bool decodePair(unsigned char hi, unsigned char lo, char32_t &out);
    static QString decode(const QByteArray &bytes);
};

// Whether a character's code in the page is above 127 (or a double-byte code, which the
// old runtime reports as negative).
bool isWideAnsi(char32_t c);

} // namespace vantor
