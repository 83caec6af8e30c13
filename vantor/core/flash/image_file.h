// Whole-flash images (SSU type 7) with their ".rcu" container: the checks of Open image,
// taking the share bank out of an image, and the image rebuilt around the bank under edit
// for the exports and for Save As.
#pragma once

#include "ssu_header.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace vantor {

class Prompter;

struct ImageSource {
    QString file;             // the image's SSU file
    QString rcuFile;          // the ".rcu" file of the same name
    uint32_t rcuOffset = 0;   // where the image's data lies inside the ".rcu" file
    uint32_t dataLength = 0;  // image file length minus 84
    uint32_t shareOffset = 0; // the bank's offset in the image file
    uint32_t shareLength = 0; // the bank's image length there (tag to its CRC)
};

// The ".rcu" file beside an image: the extension replaced, or ".rcu" appended to a name
// without one.
QString rcuPathFor(const QString &imagePath);

// Open image, steps 1 to 3 after the file dialog: the SSU check, type 7 ("This file is not a
// image file"), the ".rcu" file ("Rcu file not found,<path>", title "Open image") and the
// image's data found inside it ("ssu file and rcu file do not match"). Fills `source` (file,
// ".rcu" path and offset, data length) and `header`; false after the message.
bool checkImageFile(const QString &path, ImageSource &source, SsuHeader &header,
                    Prompter &prompter);

// Takes the share bank out of the image into `bankFile` (an SSU file of type 6 holding the
// bank's image): the first "ShBK_540" from offset 80 whose length lies inside the image's
// data and whose CRC checks. Sets `source.shareOffset` and `shareLength`. False after "No
// find ShareBank data" or the failing write's message; `bankFile` is then not replaced.
bool extractImageShareBank(ImageSource &source, const QString &bankFile, Prompter &prompter);

// The image's data part (bytes 80 to length - 5) with the bank of `bankFile` in place of the
// one taken out; the bank may grow into 0xFF bytes that follow its place. Empty after a
// message when the files cannot be read or the bank no longer fits.
QByteArray rebuiltImageData(const ImageSource &source, const QString &bankFile, Prompter &prompter);

// The whole image file (header, rebuilt data, CRC) written to `target`.
bool writeRebuiltImage(const ImageSource &source, const QString &bankFile, const QString &target,
                       Prompter &prompter);

// "export image.bin": the rebuilt data part, written whole and renamed into place. A data
// part of length 0 writes nothing and is no failure.
bool writeImageBin(const ImageSource &source, const QString &bankFile, const QString &target,
                   Prompter &prompter);

// The head and tail files of an exported ".rcu" image under the application folder.
QString rcuHeadFile(const QString &appFolder);
QString rcuEndFile(const QString &appFolder);
// The first missing one named in "Vnt tool system file(<path>) no exist"; false then.
bool checkRcuSystemFiles(const QString &appFolder, Prompter &prompter);

// "export image.rcu": the head file, the rebuilt data part and the tail file, written whole
// and renamed into place; "Export image.rcu fail" on any error.
bool writeImageRcu(const ImageSource &source, const QString &bankFile, const QString &appFolder,
                   const QString &target, Prompter &prompter);

} // namespace vantor
