/*
 * Reads and writes the 80-byte SSU header inside byte arrays and checks SSU files on disk before
 * they are used. Parsing and composing both walk the kTexts table through member pointers, so the
 * four text fields are handled in the same order both ways; the numbers go through the field
 * descriptors of formats/ssu_header.h. The patchers parse the header at offset 0, change one value
 * and compose it back at offset 0. Failures are shown through the Prompter before false is
 * returned.
 */
#include "ssu_header.h"

#include "../shell/ansi_text.h"
#include "../shell/prompter.h"

#include "dbcodec.h"
#include "formats/ssu_header.h"

#include <QFile>
#include <QFileInfo>

namespace vantor {

namespace {

namespace ssu = formats::ssu;
// The fixed width of every text field, both when it is read and when it is written.
constexpr int kTextSize = ssu::kTextSize;

// Pairs a record member with its field layout. composeSsuHeader indexes this table by position, so
// its four texts follow the table's order.
struct TextField {
    QString SsuHeader::*member;
    const ssu::Field &field;
};
constexpr TextField kTexts[] = {
    {&SsuHeader::venderName, ssu::kVenderName},
    {&SsuHeader::productModel, ssu::kProductModel},
    {&SsuHeader::chipName, ssu::kChipName},
    {&SsuHeader::softwareVersion, ssu::kSoftwareVersion},
};

// Raw byte pointers into the array. These do no bounds check, so callers must first make sure that
// 80 bytes exist at pos.
const unsigned char *at(const QByteArray &b, int pos) {
    return reinterpret_cast<const unsigned char *>(b.constData()) + pos;
}
unsigned char *at(QByteArray &b, int pos) {
    return reinterpret_cast<unsigned char *>(b.data()) + pos;
}

// Strips only ASCII spaces at both ends; tabs and other whitespace stay. For example, "  ab "
// becomes "ab", and a text of only spaces becomes empty, which composeSsuHeader then refuses.
QString blanksTrimmed(const QString &s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == QLatin1Char(' '))
        ++b;
    while (e > b && s[e - 1] == QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
}

const QString kCheckTitle = QStringLiteral("Check SSU");

} // namespace

bool ssuHeaderIsBigEndian(const QByteArray &bytes, int pos) {
    // Comparing the remaining length avoids forming pos + 80. With no full header at pos, the
    // answer falls back to big-endian.
    if (pos < 0 || bytes.size() - pos < kSsuHeaderSize)
        return true;
    return ssu::isBigEndian(at(bytes, pos));
}

bool parseSsuHeader(const QByteArray &bytes, int &pos, SsuHeader &h, bool bigEndian,
                    Prompter &prompter) {
    if (pos < 0 || bytes.size() - pos < kSsuHeaderSize)
        return false;
    for (const TextField &t : kTexts) {
        // Each text is cut at its first NUL. A field with no NUL keeps all kTextSize bytes.
        QByteArray raw = bytes.mid(pos + static_cast<int>(t.field.offset), kTextSize);
        const qsizetype nul = raw.indexOf('\0');
        if (nul >= 0)
            raw.truncate(nul);
        h.*t.member = AnsiCodePage::decode(raw);
    }
    const unsigned char *p = at(bytes, pos);
    h.fileLen = ssu::number(p, ssu::kFileLen, bigEndian);
    h.startAddr = ssu::number(p, ssu::kStartAddr, bigEndian);
    h.dataOffset = ssu::number(p, ssu::kDataOffset, bigEndian);
    h.fileType = static_cast<uint16_t>(ssu::number(p, ssu::kFileType, bigEndian));
    h.dataVersion = static_cast<uint8_t>(ssu::number(p, ssu::kDataVersion, bigEndian));
    h.flags = static_cast<uint8_t>(ssu::number(p, ssu::kFlags, bigEndian));
    // pos moves past the header before the length test, so a bad FileLen only warns and the parse
    // still succeeds.
    pos += kSsuHeaderSize;
    if (h.fileLen <= kSsuMinFileSize)
        prompter.ask(QStringLiteral("File Length = ") + QString::number(h.fileLen) +
                         QStringLiteral(" is Wrong!"),
                     QStringLiteral("Parse SSU"), PromptButtons::Ok, PromptIcon::Warning);
    return true;
}

bool composeSsuHeader(const SsuHeader &h, QByteArray &bytes, int &pos) {
    if (pos < 0)
        return false;
    // All four texts are encoded and checked before anything is written, so a refusal leaves
    // `bytes` untouched. A text is cut to kTextSize after encoding.
    QByteArray texts[4];
    for (int i = 0; i < 4; ++i) {
        texts[i] = AnsiCodePage::encode(blanksTrimmed(h.*kTexts[i].member)).left(kTextSize);
        if (texts[i].isEmpty())
            return false;
    }
    // The array grows with zeros only when it is too short; bytes past the header keep their
    // values.
    if (bytes.size() < pos + kSsuHeaderSize)
        bytes.resize(pos + kSsuHeaderSize, '\0');
    for (int i = 0; i < 4; ++i) {
        QByteArray field = texts[i];
        // Padding with NULs makes a shorter text fully overwrite the longer text that was there
        // before.
        field.resize(kTextSize, '\0');
        bytes.replace(pos + static_cast<int>(kTexts[i].field.offset), kTextSize, field);
    }
    // The order comes from h.flags, not from the bytes being overwritten. A record whose bit 7
    // changed therefore rewrites every number in the new order.
    const bool bigEndian = ssu::isBigEndianFlags(h.flags);
    KRXSetEndian(bigEndian ? 1 : 0);
    unsigned char *p = at(bytes, pos);
    ssu::setNumber(p, ssu::kFileLen, h.fileLen, bigEndian);
    ssu::setNumber(p, ssu::kStartAddr, h.startAddr, bigEndian);
    ssu::setNumber(p, ssu::kDataOffset, h.dataOffset, bigEndian);
    ssu::setNumber(p, ssu::kFileType, h.fileType, bigEndian);
    ssu::setNumber(p, ssu::kDataVersion, h.dataVersion, bigEndian);
    ssu::setNumber(p, ssu::kFlags, h.flags, bigEndian);
    pos += kSsuHeaderSize;
    return true;
}

bool readHeaderFile(const QString &path, int size, QByteArray &out) {
    QFile f(path);
    // A negative size is refused before the file is opened.
    if (size < 0 || !f.open(QIODevice::ReadOnly))
        return false;
    out = f.read(size);
    // A short file leaves the rest of the caller's array zero, as a binary read past the
    // end does.
    out.resize(size, '\0');
    return true;
}

bool writeHeaderFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    // Success needs every byte written and the flush to succeed. ReadWrite does not truncate the
    // file.
    return f.write(bytes) == bytes.size() && f.flush();
}

namespace {
// Shows the text only on failure and passes `ok` through, so the calls can be chained in
// conditions.
bool reportHeaderStep(bool ok, const char *text, Prompter &prompter) {
    if (!ok)
        prompter.tell(QLatin1String(text));
    return ok;
}
} // namespace

bool changeSsuFileType(QByteArray &bytes, uint16_t fileType, Prompter &prompter) {
    SsuHeader h;
    int pos = 0;
    // The header is parsed in its own byte order and composed back in the order of its unchanged
    // Flags, so the numbers keep their order.
    if (!reportHeaderStep(parseSsuHeader(bytes, pos, h, ssuHeaderIsBigEndian(bytes), prompter),
                          "Parse SSU Header error", prompter))
        return false;
    h.fileType = fileType;
    pos = 0;
    return reportHeaderStep(composeSsuHeader(h, bytes, pos), "Write SSU Header error", prompter);
}

bool setSsuLengthAndCrc(QByteArray &bytes, Prompter &prompter) {
    SsuHeader h;
    int pos = 0;
    // Shorter than a header and a CRC, the CRC would land inside the header.
    const bool parsed = bytes.size() >= kSsuMinFileSize &&
                        parseSsuHeader(bytes, pos, h, ssuHeaderIsBigEndian(bytes), prompter);
    if (!reportHeaderStep(parsed, "Parse SSU Header error", prompter))
        return false;
    // FileLen counts the whole array, including the four CRC bytes. The header is composed before
    // the CRC is taken, so the CRC covers the new length.
    h.fileLen = static_cast<uint32_t>(bytes.size());
    pos = 0;
    if (!reportHeaderStep(composeSsuHeader(h, bytes, pos), "Write SSU Header error", prompter))
        return false;
    const qsizetype n = bytes.size();
    // The CRC starts from 0 and covers everything but the last four bytes, which are then
    // overwritten most significant byte first. For example, in a 100-byte array the CRC of bytes 0
    // to 95 goes into bytes 96 to 99.
    const uint32_t crc = KRXGetCRC32(0, at(bytes, 0), static_cast<unsigned>(n - 4));
    for (int i = 0; i < 4; ++i)
        bytes[n - 4 + i] = static_cast<char>((crc >> (24 - 8 * i)) & 0xFF);
    return true;
}

namespace {
bool refuseSsuFile(const QString &path, const QString &why, Prompter &prompter) {
    // Every `why` begins with a space, which separates it from the path in the message.
    prompter.ask(QStringLiteral("Bad SSU File,") + path + why, kCheckTitle, PromptButtons::Ok,
                 PromptIcon::Warning);
    return false;
}
} // namespace

bool checkSsuPath(const QString &path, Prompter &prompter) {
    const QFileInfo info(path);
    if (info.isDir())
        return refuseSsuFile(path, QStringLiteral(" The path is a folder, not a file!"), prompter);
    if (!info.exists())
        return refuseSsuFile(path, QStringLiteral(" The file does not exist!"), prompter);
    return true;
}

bool checkSsuFile(const QString &path, SsuHeader &checked, Prompter &prompter) {
    // The steps run in order: path, the library's CRC check of the whole file, header read, length
    // against FileLen. The first failure gives its message and stops the check.
    if (!checkSsuPath(path, prompter))
        return false;
    auto refuse = [&](const QString &why) { return refuseSsuFile(path, why, prompter); };
    // The library is handed the path in the local 8-bit file-name encoding.
    const QByteArray native = QFile::encodeName(path);
    const int crcOk = KRXCheckSSUFileCRC32(libraryOwner(), native.constData());
    if (crcOk == 0)
        return refuse(QStringLiteral(" File's CRC is Wrong!"));
    QByteArray head;
    const QFileInfo info(path);
    if (!readHeaderFile(path, kSsuHeaderSize, head) || !info.exists())
        return refuse(QStringLiteral(" Open file fail! (CRC = ") +
                      (crcOk ? QStringLiteral("True") : QStringLiteral("False")) +
                      QStringLiteral(")"));
    const qint64 length = info.size();
    // The same as length < kSsuMinFileSize, so a file of exactly the minimum length passes this
    // step.
    if (length <= kSsuMinFileSize - 1)
        return refuse(QStringLiteral(" Zero File Length!"));
    int pos = 0;
    // readHeaderFile always pads `head` to 80 bytes, so this parse has a full header to read and
    // its answer is not tested.
    parseSsuHeader(head, pos, checked, ssuHeaderIsBigEndian(head), prompter);
    // The size on disk must equal FileLen exactly; any difference is refused.
    if (length == static_cast<qint64>(checked.fileLen))
        return true;
    return refuse(QStringLiteral(" File Length is Wrong!"));
}

} // namespace vantor
