/*
 * Thin wrappers over the codec library. Each converts its paths with QFile::encodeName, passes
 * libraryOwner() where the export takes one, and turns the library's nonzero result into true.
 * Split and build differ only in the operation code and in which path comes first.
 */
#include "codec_operations.h"

#include "dbcodec.h"
#include "shell/prompter.h"

#include <QFile>

namespace vantor {

namespace {

QByteArray native(const QString &path) {
    return QFile::encodeName(path);
}

} // namespace

bool splitShareBankFile(const QString &bankFile, const QString &infoPath) {
    // The header argument stays null here; only creation passes composed header bytes in that
    // slot.
    return KRXSSUFile(libraryOwner(), KRX_FILE_SHARE_BANK, KRX_SSU_SPLIT, nullptr,
                      native(bankFile).constData(), native(infoPath).constData()) != 0;
}

bool buildShareBankFile(const QString &infoPath, const QString &bankFile) {
    return KRXSSUFile(libraryOwner(), KRX_FILE_SHARE_BANK, KRX_SSU_BUILD, nullptr,
                      native(infoPath).constData(), native(bankFile).constData()) != 0;
}

LogoSizes shareBankLogoSizes(const QString &bankFile) {
    LogoSizes s;
    s.valid = KRXGetLogoSize(libraryOwner(), native(bankFile).constData(), &s.headerOverhead,
                             &s.logoSize, &s.nonLogoSize) != 0;
    // On failure a default LogoSizes is returned, so callers never see sizes the library filled
    // only in part.
    return s.valid ? s : LogoSizes{};
}

bool ssuFileCrcIsRight(const QString &path) {
    return KRXCheckSSUFileCRC32(libraryOwner(), native(path).constData()) != 0;
}

void checkFileCrc(const QString &path, Prompter &prompter) {
    // The result chooses only the text and icon; both outcomes use tell under the "TEST" title.
    if (ssuFileCrcIsRight(path))
        prompter.tell(QStringLiteral("Check CRC OK!"), QStringLiteral("TEST"),
                      PromptIcon::Information);
    else
        prompter.tell(QStringLiteral("Check CRC Failed!"), QStringLiteral("TEST"),
                      PromptIcon::Error);
}

bool transformPpmToBmp(const QString &ppmPath, const QString &bmpPath) {
    return KRXTransformBmpData(native(ppmPath).constData(), native(bmpPath).constData()) != 0;
}

void setLibraryProgramFolder(const QString &folder) {
    KRXSetProgramFolder(native(folder).constData());
}

} // namespace vantor
