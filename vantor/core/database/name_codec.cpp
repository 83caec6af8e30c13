/*
 * Converts names between QString and the fixed-size byte fields of a record, using AnsiCodePage
 * for characters above 127, and measures text against field sizes for the name editors. decodeName
 * and encodeName are the two directions of one layout. rawNameHex and rawNameFromHex carry the
 * same bytes unchanged as hexadecimal.
 */
#include "name_codec.h"

#include "../shell/ansi_text.h"

#include <QList>

namespace vantor {

namespace {

constexpr unsigned char kDoubleByteMarker = 0x11;

// Removes spaces only, unlike QString::trimmed, which also drops tabs and other whitespace.
QString blanksTrimmed(const QString &s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == QLatin1Char(' '))
        ++b;
    while (e > b && s[e - 1] == QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
}

} // namespace

int textByteLength(const QString &text) {
    int n = 0;
    for (char32_t c : text.toUcs4())
        n += isWideAnsi(c) ? 2 : 1;
    return n;
}

// Size text that is not a number reads as 0, so any non-empty text fails. With a wide character
// the bound is 2 x count + 1; for example, a size of 21 fits 10 characters if one of them is wide,
// or 21 if none is.
bool textFitsField(const QString &text, const QString &fieldSize) {
    const int size = fieldSize.trimmed().toInt();
    const auto chars = text.toUcs4();
    const auto count = static_cast<int>(chars.size());
    if (count > size)
        return false;
    for (char32_t c : chars)
        if (isWideAnsi(c))
            return 2 * count + 1 <= size;
    return true;
}

QString decodeName(const QByteArray &record, int offset, int size) {
    if (offset < 0 || size <= 0 || offset + size > record.size())
        return {};
    const auto *p = reinterpret_cast<const unsigned char *>(record.constData()) + offset;
    // A byte above 127 anywhere in the field, even after a zero, makes the whole field wide.
    bool wide = p[0] == kDoubleByteMarker;
    for (int i = 0; i < size && !wide; ++i)
        wide = p[i] >= 0x80;
    QString out;
    if (!wide) {
        for (int i = 0; i < size && p[i] != 0; ++i)
            out += QChar(p[i]);
        return blanksTrimmed(out);
    }
    for (int i = p[0] == kDoubleByteMarker ? 1 : 0; i < size && p[i] != 0; ++i) {
        char32_t c;
        // A byte above 127 forms a pair with the next byte only when that byte is non-zero, inside
        // the field and accepted by decodePair; otherwise it decodes alone.
        if (p[i] >= 0x80 && i + 1 < size && p[i + 1] != 0 &&
            AnsiCodePage::decodePair(p[i], p[i + 1], c)) {
            ++i;
        } else {
            c = AnsiCodePage::decodeByte(p[i]);
        }
        out += QString::fromUcs4(&c, 1);
    }
    return blanksTrimmed(out);
}

void encodeName(const QString &text, QByteArray &record, int offset, int size) {
    if (offset < 0 || size <= 0)
        return;
    if (record.size() < offset + size)
        record.resize(offset + size, '\0');
    QList<QByteArray> chars;
    bool wide = false;
    for (char32_t c : text.toUcs4()) {
        chars << AnsiCodePage::encodeChar(c);
        // The text is wide when any encoded character starts with a byte above 127; the marker
        // then takes the first byte, leaving one byte less for the name.
        wide = wide || static_cast<unsigned char>(chars.back().front()) > 127;
    }
    QByteArray field;
    if (wide)
        field += static_cast<char>(kDoubleByteMarker);
    for (const QByteArray &c : chars) {
        // Stops at the first character that does not fit whole, so a two-byte character is never
        // split. Shorter characters after it are not written either.
        if (field.size() + c.size() > size)
            break;
        field += c;
    }
    field.resize(size, '\0');
    record.replace(offset, size, field);
}

QString rawNameHex(const QByteArray &record, int offset, int size) {
    return QString::fromLatin1(record.mid(offset, size).toHex().toUpper());
}

bool rawNameFromHex(const QString &hex, int size, QByteArray &out) {
    if (hex.size() != 2 * size)
        return false;
    // Each character must be ASCII hexadecimal; together with the length check, fromHex then
    // yields exactly `size` bytes.
    for (QChar c : hex)
        if (!isxdigit(c.toLatin1()) || c.unicode() > 127)
            return false;
    out = QByteArray::fromHex(hex.toLatin1());
    return out.size() == size;
}

} // namespace vantor
