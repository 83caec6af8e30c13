// The benchmarks' full-capacity database (the built-in maxima): `networks` networks (the
// first 150 DVB-S, the rest DVB-T), 3450 transponders and 5090 services spread over them,
// 9 groups, 87 connections and 32 LNBs, as a big-endian record buffer; and the working
// database the benchmarks load it into.
#pragma once

#include "database/working_db.h"
#include "shell/prompter.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>

inline constexpr int kTransponders = 3450, kServices = 5090;

QByteArray fullRecordBuffer(int networks);

// A working database in a temporary folder, the full record buffer written beside it and a
// prompter that answers every question Yes (the codec's boxes go to it too). load() empties
// the tables and loads the full database again, as each run starts.
// 800 favourite-list members over the DVB-S TV channels (lists 1..8, 100 each).
void addFavoriteMembers(vantor::WorkingDatabase &db);

class FullDatabase {
  public:
    explicit FullDatabase(int networks = 200);
    ~FullDatabase();
    FullDatabase(const FullDatabase &) = delete;
    FullDatabase &operator=(const FullDatabase &) = delete;

    // False when the folder, the database or the buffer could not be made.
    bool ok() const { return ok_; }
    vantor::WorkingDatabase &db() { return *db_; }
    vantor::ScriptedPrompter &prompter() { return prompter_; }
    // A file in the temporary folder.
    QString filePath(const QString &name) const { return dir_.filePath(name); }
    const QString &bufferPath() const { return buffer_; }

    void load();

  private:
    QTemporaryDir dir_;
    vantor::ScriptedPrompter prompter_;
    std::unique_ptr<vantor::WorkingDatabase> db_;
    QString buffer_;
    bool ok_ = false;
};
