// The bridge between the codec library's record buffer file and the working tables: every
// field is decoded with KRXInBits and encoded with KRXWriteBits, in the byte order the
// library set when it last handled a database file.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace vantor {

class Prompter;
class WorkingDatabase;

// Status bar texts while a load or save runs ("" clears it).
using StatusSink = std::function<void(const QString &)>;

// loadRecordBuffer: fills the working tables from a record buffer file. The file's length,
// 0 when it does not exist or could not be read.
int64_t loadRecordBuffer(const QString &path, WorkingDatabase &db, Prompter &prompter,
                         const StatusSink &status = {});

// saveRecordBuffer: writes a record buffer file from the working tables; false after its
// message when the file cannot be replaced or written.
bool saveRecordBuffer(const QString &path, WorkingDatabase &db, Prompter &prompter,
                      const StatusSink &status = {});

// The FLAG a service row needs for the save to write `name`. While FLAG is 0 the save
// writes the raw name bytes kept in Temp (an unedited name goes back byte for byte); when
// those bytes read as another name (a name changed outside the editor, as in an exchange
// file), the row needs FLAG 1 so that the save writes `name`.
int64_t serviceNameFlag(int64_t flag, const QString &temp, const QString &name);

} // namespace vantor
