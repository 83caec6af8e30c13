/*
 * Splits a type-6 SSU share bank into a QTemporaryDir through KRXSSUFile, reads its info file, and
 * hands the two parameter sub-files to SystemParameters. save rewrites those sub-files in the same
 * scratch folder and patches the size table of an info file built from the opened bank's first
 * bytes. KRXSSUFile then rebuilds the bank over the original path. save depends on the scratch
 * folder, header, info and path that a successful open leaves, and returns false if no open has
 * made a scratch folder.
 */
#include "share_bank_params.h"

#include "dbcodec.h"
#include "shell/app_state.h"
#include "shell/check_writable.h"
#include "shell/file_replace.h"
#include "shell/prompter.h"
#include "system_parameters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vantor {

namespace {

const QString kOpenErrorTitle = QStringLiteral("Open File Error");
constexpr const char *kInfoName = "info.bin";
constexpr int kSysParaSlot = 1;
constexpr int kCusParaSlot = 2;
constexpr uint32_t kDefaultShareCapacity = 0x320000;

// Flags bit 7 set means little-endian; the parameters are given the opposite as their big-endian
// setting.
bool littleEndian(const SsuHeader &h) {
    return (h.Flags & 0x80) != 0;
}

// Writes v as four bytes at offset, lowest byte first when little. For example, 0x12345678
// little-endian gives 78 56 34 12. The array must already hold offset + 4 bytes.
void putWord(QByteArray &bytes, int offset, uint32_t v, bool little) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + (little ? i : 3 - i)] = static_cast<char>(v >> (8 * i));
}

std::optional<QByteArray> readSubFile(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

void tellSaveFailed(Prompter &prompter) {
    prompter.warn(QStringLiteral("Save share bank Failed!!"));
}

} // namespace

QString ShareBankParams::scratchFile(const char *name) const {
    return QDir(scratch_->path()).filePath(QLatin1String(name));
}

bool ShareBankParams::open(AppState &app, const QString &path, SystemParameters &params,
                           Prompter &prompter) {
    if (!checkSsuFile(path, app.workSsuHeader, prompter))
        return false;
    app.document.setShareModified(false);
    header_ = app.workSsuHeader;
    if (header_.FileType != 6) {
        prompter.warn(QStringLiteral("The file type is not supported by this tool!"));
        return false;
    }
    QDir().mkpath(app.strTempPath);
    // Each open makes a fresh scratch folder. Replacing the pointer destroys the previous
    // QTemporaryDir, which by default removes its folder and contents.
    scratch_ = std::make_unique<QTemporaryDir>(app.strTempPath + QStringLiteral("params-XXXXXX"));
    if (!scratch_->isValid()) {
        prompter.tell(QStringLiteral("Parsing Share bank file failed!!"), kOpenErrorTitle);
        return false;
    }
    app.flashLayout.applyBankNumbers();
    const QByteArray src = QFile::encodeName(path);
    const QByteArray info = QFile::encodeName(scratchFile(kInfoName));
    // Mode 0 is used here and mode 1 in save; a zero result from KRXSSUFile counts as failure.
    if (KRXSSUFile(libraryOwner(), 6, 0, nullptr, src.constData(), info.constData()) == 0 ||
        !readShareBankInfo(scratchFile(kInfoName), info_)) {
        prompter.tell(QStringLiteral("Parsing Share bank file failed!!"), kOpenErrorTitle);
        return false;
    }
    params.setBigEndian(!littleEndian(header_));
    std::optional<QByteArray> sys, cus;
    // A zero size in the info means the sub-file is absent, so it stays empty and its values
    // reset. A listed sub-file that cannot be read fails the open.
    if (info_.sizes[kSysParaSlot] > 0)
        sys = readSubFile(scratchFile(kShareBankSubFiles[kSysParaSlot]));
    if (info_.sizes[kCusParaSlot] > 0)
        cus = readSubFile(scratchFile(kShareBankSubFiles[kCusParaSlot]));
    if ((info_.sizes[kSysParaSlot] > 0 && !sys) || (info_.sizes[kCusParaSlot] > 0 && !cus)) {
        prompter.tell(QStringLiteral("Parsing Share bank file failed!"), kOpenErrorTitle);
        return false;
    }
    // System first: loadSysPara replaces all three groups, and loadCusPara then refills Customize.
    params.loadSysPara(sys, prompter);
    params.loadCusPara(cus, prompter);
    // The path is kept only after every step has succeeded.
    path_ = path;
    return true;
}

bool ShareBankParams::save(AppState &app, SystemParameters &params, Prompter &prompter) {
    if (!scratch_)
        return false;
    QByteArray head;
    // The opened bank's first kShareBankInfoSize bytes become the new info file. Only the count,
    // total and size words are overwritten below.
    if (!readHeaderFile(path_, kShareBankInfoSize, head) || !QFileInfo(path_).isFile()) {
        prompter.tell(QStringLiteral("Get ssu file header fails!"), QStringLiteral("Read file"));
        return false;
    }
    std::array<uint32_t, kShareBankSubFileCount> sizes{};
    for (int i = 0; i < kShareBankSubFileCount; ++i) {
        const QString file = scratchFile(kShareBankSubFiles[i]);
        // The parameter slots take the lengths just written, and a system sub-file with the mark
        // cleared gives 0. The other slots keep the size of their split file, and only if the info
        // listed them.
        if (i == kSysParaSlot || i == kCusParaSlot) {
            const auto written = i == kSysParaSlot ? params.saveSysParaToFile(file, prompter)
                                                   : params.saveCusParaToFile(file, prompter);
            if (!written) {
                tellSaveFailed(prompter);
                return false;
            }
            sizes[i] = static_cast<uint32_t>(*written);
        } else if (info_.sizes[i] > 0) {
            sizes[i] = static_cast<uint32_t>(QFileInfo(file).size());
        }
    }
    // Only nonzero sizes are counted; for example, sizes 100, 0 and 40 give count 2 and total 140.
    uint32_t count = 0, total = 0;
    for (uint32_t s : sizes)
        if (s > 0) {
            ++count;
            total += s;
        }
    const bool little = littleEndian(header_);
    // The resize guarantees that every word written below lies inside the array.
    head.resize(kShareBankInfoSize);
    putWord(head, 80, count, little);
    putWord(head, 84, total, little);
    putWord(head, 88, 0, little);
    for (int i = 0; i < kShareBankSubFileCount; ++i)
        putWord(head, 92 + 4 * i, sizes[i], little);
    const QString info = scratchFile(kInfoName);
    if (!CheckWritable(info, QStringLiteral("Save Database to File"),
                       accessDeniedMessage(kFolderReadOnly), prompter) ||
        !replaceFileContents(info, head)) {
        tellSaveFailed(prompter);
        return false;
    }
    const QByteArray src = QFile::encodeName(info);
    const QByteArray dst = QFile::encodeName(path_);
    if (KRXSSUFile(libraryOwner(), 6, 1, nullptr, src.constData(), dst.constData()) == 0) {
        tellSaveFailed(prompter);
        return false;
    }
    const uint32_t capacity = app.flashLayout.Valid
                                  ? static_cast<uint32_t>(app.flashLayout.ShareSize)
                                  : kDefaultShareCapacity;
    // Too long a bank is only reported; the save still completes and returns true.
    const qint64 dataLength = QFileInfo(path_).size() - 84;
    if (capacity < dataLength)
        prompter.tell(QStringLiteral("Data Lenght(0x") + QString::number(dataLength, 16).toUpper() +
                      QStringLiteral(") > Sharebank max lenght(0x") +
                      QString::number(capacity, 16).toUpper() + QStringLiteral(")"));
    // The parameters keep what was just written, so later saves copy it unchanged until the next
    // edit.
    params.keepWritten();
    app.document.setShareModified(false);
    return true;
}

} // namespace vantor
