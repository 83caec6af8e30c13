// Names in the box's records: single-byte text, or the 0x11-marked form that carries
// double-byte characters of the ANSI code page. Also the length rule of every name editor.
#pragma once

#include <QByteArray>
#include <QString>

namespace vantor {

// Characters plus the characters whose ANSI code is above 127 (double-byte ones included).
int textByteLength(const QString &text);
// False when the text has more characters than the field size, or when it has a character
// above 127 and 2 x characters + 1 exceeds the size. The size is text holding a number.
bool textFitsField(const QString &text, const QString &fieldSize);

// The name in `size` bytes at `offset`. A field with any byte above 127, or starting with
// 0x11, is the double-byte form (the 0x11 marker itself is not part of the text); otherwise
// the bytes up to the first zero are single-byte characters. Trimmed of blanks.
QString decodeName(const QByteArray &record, int offset, int size);
// Writes the name into `size` bytes at `offset`: plain bytes when every character is below
// 128, else 0x11 and the characters (two bytes for a double-byte one); zero-filled, cut to
// the field (a character that does not fit whole is left out).
void encodeName(const QString &text, QByteArray &record, int offset, int size);

// The raw name bytes as upper-case hexadecimal (two digits per byte), and back; the way
// back gives nothing unless the text is exactly `size` bytes of hexadecimal.
QString rawNameHex(const QByteArray &record, int offset, int size);
bool rawNameFromHex(const QString &hex, int size, QByteArray &out);

} // namespace vantor
