/*
 * Converts between Unicode and the configured ANSI code page. One process-wide Page records the
 * page number and, for any page other than 1252, the name of the converter to use; set replaces
 * it, and every conversion reads it. Page 1252 is converted by a built-in table for bytes
 * 0x80..0x9F and by identity elsewhere, with no converter involved. Other pages build a fresh
 * QStringEncoder or QStringDecoder on each call, so no decoder state carries from one call to the
 * next. decode tries each high byte together with the next byte as a double-byte pair before
 * falling back to a single byte.
 */
#include "ansi_text.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>
#include <memory>

namespace vantor {

namespace {

// Code points of bytes 0x80..0x9F in page 1252 (0 where the page has no character).
constexpr char16_t k1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

struct Page {
    // Stays 1252 until set picks another page that the system can convert.
    int number = 1252;
    QByteArray converterName; // empty for the built-in page 1252
};

Page &page() {
    // Created on first use, so conversions before any set use 1252.
    static Page p;
    return p;
}

QByteArray converterFor(int cp) {
    switch (cp) {
    case 936:
        return "GBK";
    case 950:
        return "Big5";
    case 949:
        return "windows-949";
    case 932:
        return "Shift_JIS";
    default:
        // Any other page is looked up as "windows-<n>", for example 1251 becomes "windows-1251".
        return "windows-" + QByteArray::number(cp);
    }
}

char32_t decode1252(unsigned char b) {
    if (b >= 0x80 && b < 0xA0)
        return k1252High[b - 0x80] ? k1252High[b - 0x80] : b;
    return b;
}

QByteArray encode1252(char32_t c) {
    // ASCII and 0xA0..0xFF map to themselves; other code points need the reverse table search
    // below.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return QByteArray(1, static_cast<char>(c));
    for (int i = 0; i < 32; ++i)
        if (k1252High[i] == c)
            return QByteArray(1, static_cast<char>(0x80 + i));
    // Bytes with no character in the page decode to their own value; give them back.
    if (c >= 0x80 && c < 0xA0)
        return QByteArray(1, static_cast<char>(c));
    return QByteArray(1, '?');
}

} // namespace

void AnsiCodePage::set(int codePage) {
    Page p;
    // When the converter is unknown, p keeps its defaults, so even a page set earlier is replaced
    // by 1252.
    if (codePage != 1252) {
        const QByteArray name = converterFor(codePage);
        QStringDecoder probe(name.constData());
        if (probe.isValid()) {
            p.number = codePage;
            p.converterName = name;
        }
    }
    page() = p;
}

int AnsiCodePage::current() {
    return page().number;
}

bool AnsiCodePage::isDoubleByte() {
    return !page().converterName.isEmpty();
}

QByteArray AnsiCodePage::encodeChar(char32_t c) {
    if (c < 0x80)
        return QByteArray(1, static_cast<char>(c));
    if (page().converterName.isEmpty())
        return encode1252(c);
    QStringEncoder enc(page().converterName.constData());
    // fromUcs4 makes a surrogate pair for characters above U+FFFF, so the encoder sees the whole
    // character.
    const QString s = QString::fromUcs4(&c, 1);
    QByteArray out = enc.encode(s);
    // An error, an empty result or more than two bytes all become '?', keeping every result at 1
    // or 2 bytes.
    if (enc.hasError() || out.isEmpty() || out.size() > 2)
        return QByteArray(1, '?');
    return out;
}

QByteArray AnsiCodePage::encode(const QString &text) {
    QByteArray out;
    for (char32_t c : text.toUcs4())
        out += encodeChar(c);
    return out;
}

char32_t AnsiCodePage::decodeByte(unsigned char b) {
    if (b < 0x80)
        return b;
    if (page().converterName.isEmpty())
        return decode1252(b);
    // A lead byte on its own decodes with an error or to U+FFFD, and that is reported as '?'.
    QStringDecoder dec(page().converterName.constData());
    const QString s = dec.decode(QByteArray(1, static_cast<char>(b)));
    if (dec.hasError() || s.size() != 1 || s[0] == QChar::ReplacementCharacter)
        return U'?';
    return s[0].unicode();
}

bool AnsiCodePage::decodePair(unsigned char hi, unsigned char lo, char32_t &out) {
    if (page().converterName.isEmpty())
        return false;
    QStringDecoder dec(page().converterName.constData());
    const char bytes[2] = {static_cast<char>(hi), static_cast<char>(lo)};
    const QString s = dec.decode(QByteArrayView(bytes, 2));
    const auto ucs = s.toUcs4();
    // Rejects pairs that decode to two characters, for example a single-byte character followed by
    // another.
    if (dec.hasError() || ucs.size() != 1 || ucs[0] == 0xFFFD)
        return false;
    out = ucs[0];
    return true;
}

QString AnsiCodePage::decode(const QByteArray &bytes) {
    QString out;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        char32_t c;
        // A pair is tried only when a following byte exists; on success both bytes are consumed.
        if (b >= 0x80 && i + 1 < bytes.size() &&
            decodePair(b, static_cast<unsigned char>(bytes[i + 1]), c)) {
            ++i;
        } else {
            c = decodeByte(b);
        }
        out += QString::fromUcs4(&c, 1);
    }
    return out;
}

bool isWideAnsi(char32_t c) {
    // encodeChar never returns an empty array, so front() is valid; its '?' fallback is 63 and so
    // counts as not wide, and a double-byte code counts by its lead byte.
    return static_cast<unsigned char>(AnsiCodePage::encodeChar(c).front()) > 127;
}

} // namespace vantor
