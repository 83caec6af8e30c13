// What the "File Header Info" dialog shows of a header: its fields in display form and the
// "File Type:" list. The dialog and the command-line front end both show these.
#pragma once

#include "ssu_header.h"

#include <QString>
#include <QStringList>

namespace vantor {

// The display name of a file type code: "Loader" ... "defDB";
// empty for 9 and for unknown codes.
QString ssuFileTypeName(int fileType);

// The "File Type:" list of the dialog: the names of types 0 to 8.
QStringList fileHeaderInfoTypeList();

struct FileHeaderInfo {
    QString vendor;
    QString chip;
    QString model;
    QString version;
    QString startAddress; // number display form ("0" or "0X...")
    QString dataLength;   // FileLen in number display form
    QString dataVersion;  // decimal
    QString endian;       // "LITTLE" or "BIG" by Flags bit 7
    int typeIndex = -1;   // row selected in the list; -1 for types 9 and above
};

FileHeaderInfo fileHeaderInfo(const SsuHeader &h);

} // namespace vantor
