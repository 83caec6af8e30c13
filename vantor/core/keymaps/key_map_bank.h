// The key maps of one share-bank file, opened and saved as File > Open and Save do it, for
// one-shot use: the bank is split into the Temp folder ("info.bin" and the sub-files), the
// four key sub-files are read; saving writes them back beside the other sub-files, which
// stay as they were split, and builds the bank over the file.
#pragma once

#include "key_maps.h"

#include <QString>
#include <QStringList>

namespace vantor {

class AppState;
class Prompter;

struct KeyMapBank {
    QString path;
    bool little = false; // the bank's byte order (header Flags bit 7)
    KeyMaps maps;
};

// The SSU check, the split and the key sub-files read. False after the message of the
// failing step ("Parsing Share bank file failed!!" or "...failed!" for the split and the
// sub-files); a file that is not a share bank is refused.
bool openKeyMapBank(AppState &app, const QString &path, KeyMapBank &bank, Prompter &prompter);

// The key sub-files written (a writer's failure stops before anything is built), the info
// file, the build over the file. False after "Save share bank Failed!!"; the file is then
// as it was. `nameCount` is the size of the key name list (the reset key's check).
bool saveKeyMapBank(AppState &app, const KeyMapBank &bank, int nameCount, Prompter &prompter);

// Removes the sub-files and "info.bin" of a split from the Temp folder.
void removeSplitFiles(AppState &app);

} // namespace vantor
