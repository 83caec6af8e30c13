/*
 * Opens whole-flash SSU images paired with a ".rcu" container, takes the share bank out for
 * editing, and rebuilds the image data with the edited bank for export. checkImageFile validates
 * the pair and records the data's offset in ImageSource. extractImageShareBank finds the bank,
 * wraps it in its own SSU file and records shareOffset and shareLength. rebuiltImageData relies on
 * those two fields, so it gives useful output only after extraction has succeeded. It splices the
 * bank back, and writeRebuiltImage, writeImageBin and writeImageRcu each wrap its result in their
 * own output format.
 */
#include "image_file.h"
#include "../shell/outside_file.h"

#include "../shell/check_writable.h"
#include "../shell/file_replace.h"
#include "../shell/prompter.h"
#include "dbcodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vantor {

namespace {

// The byte sequence searched for as the start of a share bank in the image.
const QByteArray kBankTag = QByteArrayLiteral("ShBK_540");
// The bank's length field sits 9 bytes after the tag; bankCheck reads 4 bytes there.
constexpr int kBankLengthAt = 9;        // u32FileLen inside the bank's image
// A bank shorter than this is rejected before its CRC is read.
constexpr uint32_t kBankMinLength = 25; // image header and CRC

// Images are at most the 64 MiB an SSU file may carry; ".rcu" containers add a little.
constexpr qint64 kMaxFileSize = 0x10000000;

// Reads at most kMaxFileSize bytes; on failure `out` is left unchanged.
bool readWhole(const QString &path, QByteArray &out) {
    auto bytes = readOutsideFile(path, kMaxFileSize);
    if (!bytes)
        return false;
    out = *bytes;
    return true;
}

// An array too short to hold the flags field counts as big-endian.
bool littleEndian(const QByteArray &ssu) {
    return ssu.size() > qsizetype{formats::ssu::kFlags.offset} &&
           !formats::ssu::isBigEndian(reinterpret_cast<const unsigned char *>(ssu.constData()));
}

// The caller must make sure that at + 4 is within `b`. Bytes 01 02 03 04 read as 0x04030201 when
// little-endian and as 0x01020304 otherwise.
uint32_t getU32(const QByteArray &b, qsizetype at, bool little) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        const uint32_t byte = static_cast<uint8_t>(b[at + i]);
        v |= little ? byte << (8 * i) : byte << (8 * (3 - i));
    }
    return v;
}

// The inverse of getU32 for any width: 0x1234 with width 2 writes 34 12 when little-endian and 12
// 34 otherwise.
void putNumber(QByteArray &b, qsizetype at, uint32_t v, int width, bool little) {
    for (int i = 0; i < width; ++i) {
        const int shift = little ? 8 * i : 8 * (width - 1 - i);
        b[at + i] = static_cast<char>((v >> shift) & 0xFF);
    }
}

uint32_t crcOf(const QByteArray &b, qsizetype from, qsizetype length) {
    return KRXGetCRC32(0, reinterpret_cast<const unsigned char *>(b.constData()) + from,
                       static_cast<unsigned>(length));
}

// A bank at `at` whose length lies inside [at, end) and whose own CRC checks.
bool bankCheck(const QByteArray &image, qsizetype at, qsizetype end, bool little,
               uint32_t &length) {
    // The tag and its 4-byte length field must both lie before `end`.
    if (at + kBankLengthAt + 4 > end)
        return false;
    length = getU32(image, at + kBankLengthAt, little);
    // The length runs from the tag to the end of the bank's trailing CRC and must fit between `at`
    // and `end`.
    if (length < kBankMinLength || static_cast<qsizetype>(length) > end - at)
        return false;
    // The CRC covers every byte but the last four, and the stored CRC is always read big-endian,
    // whatever the image's byte order.
    return crcOf(image, at, length - 4) == getU32(image, at + length - 4, false);
}

// Uppercase hex without a prefix: 255 gives "FF".
QString hex(uint32_t v) {
    return QString::number(v, 16).toUpper();
}

} // namespace

// Only the file name part is searched for a dot, so dots in directory names are ignored:
// "d.x/a.b.ssu" gives "d.x/a.b.rcu" and "d/img" gives "d/img.rcu".
QString rcuPathFor(const QString &imagePath) {
    const QFileInfo info(imagePath);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString rcuName = (dot >= 0 ? name.left(dot) : name) + QStringLiteral(".rcu");
    return imagePath.left(imagePath.size() - name.size()) + rcuName;
}

bool checkImageFile(const QString &path, ImageSource &source, SsuHeader &header,
                    Prompter &prompter) {
    SsuHeader checked;
    if (!checkSsuFile(path, checked, prompter))
        return false;
    if (checked.fileType != KRX_FILE_WHOLE_FLASH) {
        prompter.warn(QStringLiteral("This file is not a image file"));
        return false;
    }
    const QString rcu = rcuPathFor(path);
    if (!QFileInfo(rcu).isFile()) {
        prompter.tell(QStringLiteral("Rcu file not found,") + rcu, QStringLiteral("Open image"));
        return false;
    }
    QByteArray image, container;
    // An image shorter than kSsuMinFileSize has no data part and is reported as a mismatch.
    if (!readWhole(path, image) || !readWhole(rcu, container) || image.size() < kSsuMinFileSize) {
        prompter.warn(QStringLiteral("ssu file and rcu file do not match"));
        return false;
    }
    // The data part is everything between the SSU header and the image's final 4-byte CRC.
    const QByteArray data = image.mid(kSsuHeaderSize, image.size() - kSsuMinFileSize);
    // The whole data part must appear byte for byte in the container; the first match gives the
    // offset.
    const qsizetype at = container.indexOf(data);
    if (at < 0) {
        prompter.warn(QStringLiteral("ssu file and rcu file do not match"));
        return false;
    }
    // `source` is reset so that share fields from an earlier image do not survive; `source` and
    // `header` change only on success.
    source = {};
    source.file = path;
    source.rcuFile = rcu;
    source.rcuOffset = static_cast<uint32_t>(at);
    source.dataLength = static_cast<uint32_t>(data.size());
    header = checked;
    return true;
}

bool extractImageShareBank(ImageSource &source, const QString &bankFile, Prompter &prompter) {
    QByteArray image;
    if (!readWhole(source.file, image) || image.size() < kSsuMinFileSize) {
        prompter.warn(QStringLiteral("No find ShareBank data"));
        return false;
    }
    const bool little = littleEndian(image);
    // The bank must end before the image's trailing CRC.
    const qsizetype end = image.size() - 4; // the image's own CRC follows its data
    qsizetype at = image.indexOf(kBankTag, kSsuHeaderSize);
    uint32_t length = 0;
    // Each occurrence of the tag is tried in turn until one passes the length and CRC check, so a
    // tag found inside other data is skipped.
    while (at >= 0 && !bankCheck(image, at, end, little, length))
        at = image.indexOf(kBankTag, at + 1);
    if (at < 0) {
        prompter.warn(QStringLiteral("No find ShareBank data"));
        return false;
    }

    // The image's header as a share bank's: type 6, its length left to the wrap, the bank
    // right behind the header.
    QByteArray header = image.left(kSsuHeaderSize);
    // Type, length and data offset are patched with the image's own byte order; setNumber takes a
    // big-endian flag, hence `!little`.
    auto *fields = reinterpret_cast<unsigned char *>(header.data());
    formats::ssu::setNumber(fields, formats::ssu::kFileType, KRX_FILE_SHARE_BANK, !little);
    formats::ssu::setNumber(fields, formats::ssu::kFileLen, 0, !little);
    formats::ssu::setNumber(fields, formats::ssu::kDataOffset, 0, !little);

    // The raw bank first goes to a temporary file beside `bankFile` with "_" appended to its name.
    // KRXSSUFile then wraps it into `bankFile`, and the temporary file is removed on every path.
    const QString raw = bankFile + QLatin1Char('_');
    if (!removeFileForce(raw) || !replaceFileContents(raw, image.mid(at, length))) {
        removeFileForce(raw);
        prompter.warn(accessDeniedMessage(kFileReadOnly), QStringLiteral("Open image File"));
        return false;
    }
    const QByteArray src = QFile::encodeName(raw);
    const QByteArray dst = QFile::encodeName(bankFile);
    const bool wrapped = KRXSSUFile(libraryOwner(), KRX_FILE_CUSTOMIZE, KRX_SSU_CREATE,
                                    reinterpret_cast<unsigned char *>(header.data()),
                                    src.constData(), dst.constData()) != 0;
    removeFileForce(raw);
    if (!wrapped) {
        prompter.tell(QStringLiteral("Create temp file fails!"),
                      QStringLiteral("open imag SSU File"));
        return false;
    }
    // shareOffset counts from the start of the image file, header included; rebuiltImageData
    // subtracts the header size again.
    source.shareOffset = static_cast<uint32_t>(at);
    source.shareLength = length;
    return true;
}

QByteArray rebuiltImageData(const ImageSource &source, const QString &bankFile,
                            Prompter &prompter) {
    QByteArray image, bank;
    if (!readWhole(source.file, image) || image.size() < kSsuMinFileSize) {
        prompter.warn(QStringLiteral("SSU file no found,") + source.file);
        return {};
    }
    QByteArray data = image.mid(kSsuHeaderSize, image.size() - kSsuMinFileSize);
    if (!readWhole(bankFile, bank) || bank.size() < kSsuMinFileSize) {
        prompter.warn(QStringLiteral("SSU file no found,") + bankFile);
        return {};
    }
    const bool little = littleEndian(bank);
    // The edited bank is found at the data offset from the bank file's own header, read in that
    // file's byte order.
    const qint64 bankAt =
        kSsuHeaderSize + qint64(getU32(bank, formats::ssu::kDataOffset.offset, little));
    uint32_t length = 0;
    if (!bankCheck(bank, bankAt, bank.size() - 4, little, length)) {
        prompter.warn(QStringLiteral("No find ShareBank data"));
        return {};
    }
    // The bank's place: where it was taken from, plus the erased flash (0xFF) behind it.
    const qsizetype place = qsizetype(source.shareOffset) - kSsuHeaderSize;
    if (place < 0 || place + qsizetype(source.shareLength) > data.size()) {
        prompter.warn(QStringLiteral("No find ShareBank data"));
        return {};
    }
    // The bank may grow into 0xFF bytes that follow its old place. With shareLength 0x1000
    // followed by 0x800 bytes of 0xFF, room is 0x1800: a 0x1200 bank fits and a 0x2000 bank is
    // rejected.
    qsizetype room = source.shareLength;
    while (place + room < data.size() && static_cast<uint8_t>(data[place + room]) == 0xFF)
        ++room;
    if (qsizetype(length) > room) {
        prompter.warn(QStringLiteral("Share bank data(0x") + hex(length) +
                      QStringLiteral(") > its place in the image(0x") + hex(uint32_t(room)) +
                      QStringLiteral(")"));
        return {};
    }
    // The replaced span and the inserted bytes have the same length, so the data part keeps its
    // size.
    data.replace(place, length, bank.mid(bankAt, length));
    // A shrunken bank leaves the rest of its old place filled with 0xFF: an old length of 0x1000
    // with a new one of 0xC00 erases bytes 0xC00 to 0xFFF of the place.
    for (qsizetype i = place + length; i < place + qsizetype(source.shareLength); ++i)
        data[i] = static_cast<char>(0xFF);
    return data;
}

bool writeRebuiltImage(const ImageSource &source, const QString &bankFile, const QString &target,
                       Prompter &prompter) {
    // The original header is reused unchanged; only the trailing CRC is recomputed.
    QByteArray head;
    if (!readHeaderFile(source.file, kSsuHeaderSize, head))
        return false;
    const QByteArray data = rebuiltImageData(source, bankFile, prompter);
    // Empty data counts as a failure only when the image had data to begin with.
    if (data.isEmpty() && source.dataLength != 0)
        return false;
    QByteArray out = head + data;
    // The CRC covers header and data, and is appended big-endian as the last 4 bytes.
    const uint32_t crc = crcOf(out, 0, out.size());
    out.resize(out.size() + 4);
    putNumber(out, out.size() - 4, crc, 4, false);
    if (!replaceFileContents(target, out)) {
        prompter.warn(accessDeniedMessage(kFileReadOnly), QStringLiteral("Save as image"));
        return false;
    }
    return true;
}

bool writeImageBin(const ImageSource &source, const QString &bankFile, const QString &target,
                   Prompter &prompter) {
    // A data part of length 0 writes nothing and still reports success.
    if (source.dataLength == 0)
        return true;
    const QByteArray data = rebuiltImageData(source, bankFile, prompter);
    if (data.isEmpty() || !replaceFileContents(target, data)) {
        prompter.warn(QStringLiteral("Export image.bin fail"));
        return false;
    }
    return true;
}

QString rcuHeadFile(const QString &appFolder) {
    return QDir(appFolder).filePath(QStringLiteral("imagercu/rcuhead.bin"));
}

QString rcuEndFile(const QString &appFolder) {
    return QDir(appFolder).filePath(QStringLiteral("imagercu/rcuend.bin"));
}

bool checkRcuSystemFiles(const QString &appFolder, Prompter &prompter) {
    // The head file is checked before the end file, so only the first missing one is named.
    for (const QString &f : {rcuHeadFile(appFolder), rcuEndFile(appFolder)}) {
        if (!QFileInfo(f).isFile()) {
            prompter.tell(QStringLiteral("Vnt tool system file(") + f +
                          QStringLiteral(") no exist"));
            return false;
        }
    }
    return true;
}

bool writeImageRcu(const ImageSource &source, const QString &bankFile, const QString &appFolder,
                   const QString &target, Prompter &prompter) {
    const auto fail = [&prompter] {
        prompter.tell(QStringLiteral("Export image.rcu fail"));
        return false;
    };
    if (source.dataLength == 0)
        return true;
    QByteArray head, tail;
    if (!readWhole(rcuHeadFile(appFolder), head) || !readWhole(rcuEndFile(appFolder), tail))
        return fail();
    const QByteArray data = rebuiltImageData(source, bankFile, prompter);
    // The output is the head file, the rebuilt data and the tail file, written in that order.
    if (data.isEmpty() || !replaceFileContents(target, head + data + tail))
        return fail();
    return true;
}

} // namespace vantor
