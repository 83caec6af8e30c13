// The codec library's file operations as the program's commands use them: the window, the
// command line and the file commands call these, never the library's exports.
#pragma once

#include <QString>
#include <cstdint>

namespace vantor {

class Prompter;

// Splits a share-bank SSU file: the sub-files go into the folder of `infoPath`, the info
// file to `infoPath`. The bank counts of the flash layout must be handed over first. False
// after the library's message.
bool splitShareBankFile(const QString &bankFile, const QString &infoPath);

// Builds a share-bank SSU file from the info file and the sub-files beside it.
bool buildShareBankFile(const QString &infoPath, const QString &bankFile);

// What KRXGetLogoSize reports for a share-bank file.
struct LogoSizes {
    bool valid = false;
    uint32_t headerOverhead = 0;
    uint32_t logoSize = 0;
    uint32_t nonLogoSize = 0;
};
// The sizes of a share-bank file (valid false after the library's message).
LogoSizes shareBankLogoSizes(const QString &bankFile);

// Whether an SSU file's CRC is right (the library reports a broken file itself).
bool ssuFileCrcIsRight(const QString &path);
// The Check File CRC command: "Check CRC OK!" or "Check CRC Failed!".
void checkFileCrc(const QString &path, Prompter &prompter);

// Turns a P6 PPM picture into a 24-bit BMP.
bool transformPpmToBmp(const QString &ppmPath, const QString &bmpPath);

// Where the library keeps its CRC log (the application folder).
void setLibraryProgramFolder(const QString &folder);

} // namespace vantor
