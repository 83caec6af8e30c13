// The service exchange file ("VNT DB-SRV 1.0.0"): networks with their transponders and
// services as INI text, for moving channel lists between databases.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace vantor {

class Prompter;
class WorkingDatabase;
struct EditContext;

inline constexpr char kServiceFileVersion[] = "VNT DB-SRV 1.0.0";

// The file's text for the networks (by SatNo, in this order), numbered Net-1, Net-2 ...
// Empty after "The Network is not exist!!" for a SatNo no network has.
QByteArray serviceFileText(WorkingDatabase &db, const QList<int> &satNos, Prompter &prompter);

// "Export Service": writes the file for the networks in one replacement (a failure leaves
// the earlier file) and reports as the dialog does. True on success.
bool exportServices(WorkingDatabase &db, const QString &path, const QList<int> &satNos,
                    Prompter &prompter);

// One network of a loaded file.
struct FileNetwork {
    QString key;  // "Net-n"
    QString name; // with "@#" turned back into commas
    double longitude = 0;
    int sysType = 0;
};

// ImportLoadDB: the file's networks, after the version and network checks; empty after
// the message that says why. The repeated-name report runs to its end or its Cancel.
QList<FileNetwork> loadServiceFile(const QString &path, Prompter &prompter);

// What moving a network to the import list gives after its question.
enum class ImportChoice {
    Take,    // no clash, or Yes to overwrite
    Leave,   // No, or a type the box does not carry
    StopAll, // Cancel
};
// The check made when a file network is picked for import: the overwrite question for an
// existing DVB-T network or a DVB-S network of the same name, the refusal of other types.
ImportChoice checkImportNetwork(WorkingDatabase &db, const FileNetwork &network,
                                Prompter &prompter);

// "Import Service": every block of the networks (by key, in order) is read and checked
// first; then they are imported in one transaction, one step of the history, each
// replacing the network it clashes with (the DVB-T network, or the DVB-S network of the
// same name). Any failure ("Import to DB error" after its own message) leaves the tables
// as they were. `progress`, when set, hears each network's key before it is inserted. The
// modified mark is set after the commit. True when all were imported.
bool importServices(EditContext &ctx, const QString &path, const QStringList &keys,
                    const std::function<void(const QString &key)> &progress = {});

} // namespace vantor
