// The connection exchange file ("VNT DB-Connect 1.0.0"): the LNB and connection tables as
// INI text.
#pragma once

#include <QByteArray>
#include <QString>

namespace vantor {

class Prompter;
class WorkingDatabase;
struct EditContext;

inline constexpr char kConnectFileVersion[] = "VNT DB-Connect 1.0.0";

// The file's text. A connection's satellite is written as the rank of its network among
// the DVB-S networks by SatNo (255 for none).
QByteArray connectFileText(WorkingDatabase &db);

// False after "The Connect infomation is NULL!" when there are neither LNBs nor connections
// (asked before the file is named).
bool connectExportPossible(WorkingDatabase &db, Prompter &prompter);

// ExprotConnectToFile with the dialog's messages: one replacement of the file. True on
// success.
bool exportConnect(WorkingDatabase &db, const QString &path, Prompter &prompter);

// ImprotConnectToDB: the whole file is read and checked first; then, in one transaction,
// its LNBs and connections replace the tables (a rank maps to the SatNo of that DVB-S
// network, 255 when there is none). True on success; the modified mark is set then.
bool importConnect(EditContext &ctx, const QString &path);

} // namespace vantor
