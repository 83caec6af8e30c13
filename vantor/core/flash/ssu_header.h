// The program's side of the SSU header (module basSSU): an in-memory record of the 80-byte
// header and the routines over byte arrays that read, write and patch it. Fields and numbers
// come from formats/ssu_header.h; the byte order is always named by the caller or the header.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "dbcodec.h"
#include "formats/ssu_header.h"

namespace vantor {

class Prompter;

constexpr int kSsuHeaderSize = static_cast<int>(formats::ssu::kHeaderSize);
constexpr int kSsuMinFileSize = static_cast<int>(formats::ssu::kMinFileLen); // no payload

struct SsuHeader {
    QString venderName;
    QString productModel;
    QString chipName;
    QString softwareVersion;
    uint32_t fileLen = 0;
    uint32_t startAddr = 0;
    uint32_t dataOffset = 0;
    uint16_t fileType = KRX_FILE_NONE;
    uint8_t dataVersion = 0;
    uint8_t flags = 0; // bit 7: little-endian

    // Texts empty, numbers 0, file type 9.
    void clear() { *this = SsuHeader{}; }
};

// The byte order of the header at `pos` (its Flags bit 7); big-endian when there is none.
bool ssuHeaderIsBigEndian(const QByteArray &bytes, int pos = 0);

// Reads 80 bytes at `pos` into `h`, numbers in the given byte order, and advances `pos` by
// 80; false (nothing read) when fewer than 80 bytes are left. A FileLen of 84 or less shows
// "File Length = <n> is Wrong!" (title "Parse SSU", warning) and the parse carries on.
bool parseSsuHeader(const QByteArray &bytes, int &pos, SsuHeader &h, bool bigEndian,
                    Prompter &prompter);

// Writes `h` over 80 bytes at `pos` (growing the array when needed) and advances `pos`;
// refuses (false, nothing written) when any of the four texts is empty. Numbers go in the
// order of Flags bit 7, which the library's byte order is set to as well.
bool composeSsuHeader(const SsuHeader &h, QByteArray &bytes, int &pos);

// The first `size` bytes of a file (zero past its end); false when it cannot be read.
bool readHeaderFile(const QString &path, int size, QByteArray &out);
// Writes the bytes over the start of an existing file (the rest stays); false on failure.
bool writeHeaderFile(const QString &path, const QByteArray &bytes);

// Sets the file type in the header at the start of the array.
bool changeSsuFileType(QByteArray &bytes, uint16_t fileType, Prompter &prompter);
// Sets FileLen to the array's size and the big-endian CRC in its last four bytes.
bool setSsuLengthAndCrc(QByteArray &bytes, Prompter &prompter);

// The test before an SSU file is opened, sent or registered: the path (checkSsuPath), CRC,
// length and header. The parsed header goes to `checked` (the record of the file under
// check).
bool checkSsuFile(const QString &path, SsuHeader &checked, Prompter &prompter);

// The check's first step, before any library call: the path names a file. Otherwise
// "Bad SSU File,<path> The file does not exist!" or "... The path is a folder, not a file!"
// (title "Check SSU", warning icon) and false.
bool checkSsuPath(const QString &path, Prompter &prompter);

} // namespace vantor
