/*
 * Opens and saves the key maps of a share-bank file through a split in the Temp folder. Opening
 * checks the SSU header and type 6, clears earlier split files, and has KRXSSUFile split the bank
 * into info.bin and sub-files. It then reads info.bin's size words to learn which key sub-files
 * exist and loads those. Saving reads the bank header and encodes the key sub-files. It replaces
 * or removes them in Temp, rewrites the counts and sizes in info.bin, and has KRXSSUFile build the
 * bank back over the file. Saving reads info.bin and the other sub-files from the split that
 * opening left.
 */
#include "key_map_bank.h"

#include "../flash/share_bank_info.h"
#include "../flash/ssu_header.h"
#include "../shell/app_state.h"
#include "../shell/check_writable.h"
#include "../shell/file_replace.h"
#include "../shell/prompter.h"
#include "dbcodec.h"
#include "key_file_codec.h"

#include <QFile>
#include <QFileInfo>

namespace vantor {

namespace {

const QString kInfoName = QStringLiteral("info.bin");
const QString kOpenErrorTitle = QStringLiteral("Open File Error");
// The SSU FileType of a share bank, also passed as KRXSSUFile's type argument.
constexpr int kShareBankType = 6;
// Room for a share bank when no flash layout says otherwise.
constexpr uint32_t kDefaultShareCapacity = 0x320000;

// Positions of the key sub-files among the info file's ten words.
constexpr int kIrSlot = 3, kFpSlot = 4, kReSlot = 5, kResetSlot = 6;

QByteArray native(const QString &path) {
    return QFile::encodeName(path);
}

// Writes four bytes in the chosen order: 0x01020304 little-endian gives 04 03 02 01.
void putWord(QByteArray &b, int at, uint32_t v, bool little) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>(v >> (little ? 8 * i : 8 * (3 - i)));
}

} // namespace

void removeSplitFiles(AppState &app) {
    for (const char *name : kShareBankSubFiles)
        removeFileForce(app.tempFile(QString::fromLatin1(name)));
    removeFileForce(app.tempFile(kInfoName));
}

bool openKeyMapBank(AppState &app, const QString &path, KeyMapBank &bank, Prompter &prompter) {
    if (!checkSsuFile(path, app.workSsuHeader, prompter))
        return false;
    if (app.workSsuHeader.FileType != kShareBankType) {
        prompter.warn(QStringLiteral("Key maps are kept in share-bank files (type 6) only."));
        return false;
    }
    bank.path = path;
    // Header Flags bit 7 chooses the byte order used for every key sub-file.
    bank.little = (app.workSsuHeader.Flags & 0x80) != 0;
    // Clearing first keeps sub-files from an earlier bank from being read as this one's.
    removeSplitFiles(app);
    app.flashLayout.applyBankNumbers();
    const QString info = app.tempFile(kInfoName);
    // Mode 0 goes from the bank to info.bin; save uses 1 the other way. A zero return or a missing
    // info.bin counts as failure.
    if (KRXSSUFile(libraryOwner(), kShareBankType, 0, nullptr, native(path).constData(),
                   native(info).constData()) == 0 ||
        !QFileInfo::exists(info)) {
        prompter.tell(QStringLiteral("Parsing Share bank file failed!!"), kOpenErrorTitle);
        return false;
    }
    ShareBankInfo words;
    KeySubFilesPresent present;
    const bool read = readShareBankInfo(info, words);
    if (read) {
        // A key sub-file counts as present only when its size word is nonzero.
        present.ir = words.sizes[kIrSlot] > 0;
        present.fp = words.sizes[kFpSlot] > 0;
        present.re = words.sizes[kReSlot] > 0;
        present.reset = words.sizes[kResetSlot] > 0;
    }
    if (!read || !loadKeySubFilesFrom(bank.maps, app.strTempPath, present, bank.little, prompter)) {
        prompter.tell(QStringLiteral("Parsing Share bank file failed!"), kOpenErrorTitle);
        return false;
    }
    app.document.setShareModified(false);
    return true;
}

bool saveKeyMapBank(AppState &app, const KeyMapBank &bank, int nameCount, Prompter &prompter) {
    // Shows the save message and returns false, so each failing step ends with return failed().
    const auto failed = [&] {
        prompter.warn(QStringLiteral("Save share bank Failed!!"));
        return false;
    };
    QByteArray head;
    // The first kShareBankInfoSize bytes of the bank become the base of the new info.bin.
    if (!QFileInfo(bank.path).isFile() || !readHeaderFile(bank.path, kShareBankInfoSize, head)) {
        prompter.tell(QStringLiteral("Get ssu file header fails!"), QStringLiteral("Read file"));
        return failed();
    }
    const auto keyFiles = saveKeySubFiles(bank.maps, bank.little, nameCount, prompter);
    if (!keyFiles)
        return failed();
    ShareBankInfo split;
    if (!readShareBankInfo(app.tempFile(kInfoName), split))
        return failed();

    const std::pair<int, const std::optional<QByteArray> *> keySlots[] = {
        {kIrSlot, &keyFiles->ir},
        {kFpSlot, &keyFiles->fp},
        {kReSlot, &keyFiles->re},
        {kResetSlot, &keyFiles->reset}};
    for (const auto &[slot, bytes] : keySlots) {
        const QString file = app.tempFile(QString::fromLatin1(kShareBankSubFiles[slot]));
        // An empty result means this key sub-file must not exist: it is removed and its word set
        // to 0.
        if (!*bytes) {
            removeFileForce(file);
            split.sizes[slot] = 0;
        } else if (!replaceFileContents(file, **bytes)) {
            prompter.tell(accessDeniedMessage(kFolderReadOnly),
                          QStringLiteral("Save Database to File"));
            return failed();
        } else {
            split.sizes[slot] = static_cast<uint32_t>((*bytes)->size());
        }
    }
    // The other sub-files go back as the split left them; each word is the file's length.
    uint32_t count = 0, total = 0;
    // Each nonzero word is replaced by the file's current length; a file now missing or empty
    // leaves 0 and is not counted. Lengths 100 and 40 give count 2, total 140.
    for (int i = 0; i < kShareBankSubFileCount; ++i) {
        if (split.sizes[i] == 0)
            continue;
        split.sizes[i] = static_cast<uint32_t>(
            QFileInfo(app.tempFile(QString::fromLatin1(kShareBankSubFiles[i]))).size());
        if (split.sizes[i] == 0)
            continue;
        ++count;
        total += split.sizes[i];
    }
    // Words from offset 80 on follow the order in header byte 79, bit 7.
    const bool little = (static_cast<uint8_t>(head[79]) & 0x80) != 0;
    QByteArray info = head.left(kShareBankInfoSize);
    putWord(info, 80, count, little);
    putWord(info, 84, total, little);
    putWord(info, 88, 0, little);
    for (int i = 0; i < kShareBankSubFileCount; ++i)
        putWord(info, 92 + 4 * i, split.sizes[i], little);
    const QString infoPath = app.tempFile(kInfoName);
    if (!replaceFileContents(infoPath, info)) {
        prompter.tell(accessDeniedMessage(kFolderReadOnly),
                      QStringLiteral("Save Database to File"));
        return failed();
    }
    if (KRXSSUFile(libraryOwner(), kShareBankType, 1, nullptr, native(infoPath).constData(),
                   native(bank.path).constData()) == 0)
        return failed();

    const uint32_t capacity = app.flashLayout.Valid
                                  ? static_cast<uint32_t>(app.flashLayout.ShareSize)
                                  : kDefaultShareCapacity;
    // The file length minus 84 bytes is checked against the capacity; exceeding it only shows a
    // message and the save still succeeds.
    const qint64 length = QFileInfo(bank.path).size() - 84;
    if (capacity < length)
        prompter.tell(QStringLiteral("Data Lenght(0x") + QString::number(length, 16).toUpper() +
                      QStringLiteral(") > Sharebank max lenght(0x") +
                      QString::number(capacity, 16).toUpper() + QStringLiteral(")"));
    app.document.setShareModified(false);
    return true;
}

} // namespace vantor
