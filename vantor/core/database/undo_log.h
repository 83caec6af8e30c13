// The working database's history of edits: Undo and Redo for every table of the database
// under edit, without an inverse per command.
//
// While a step records, the engine's pre-update hook on this connection hands over each row
// an INSERT, UPDATE or DELETE is about to change, and its before-image is kept in memory at
// the row's first touch in the step (a row the step inserted is noted as absent). When the
// step ends, the touched rows are read as they are now and those that really changed go into
// one record (a BLOB row of "UndoJournal"): inserted and deleted rows whole, updated rows by
// the columns that changed. Undo deletes, rewrites and re-inserts those rows by rowid from
// the before-images; Redo does the same from the after-images. The tables come back exactly,
// rowids and so the order of equal keys too.
//
// The journal lives in the working database file, so the command line's separate runs share
// one history; the record bridge reads only the database tables, so nothing of it reaches a
// saved file. The hook belongs to this connection: another connection records nothing.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace vantor {

class WorkingDatabase;

// What an Undo or Redo restored: the step's caption and the tables it changed (none when there
// was nothing to do).
struct HistoryMove {
    QString caption;
    QStringList tables;
    bool done() const { return !tables.isEmpty(); }
};

class UndoLog {
  public:
    explicit UndoLog(WorkingDatabase &db);
    ~UndoLog();
    UndoLog(const UndoLog &) = delete;
    UndoLog &operator=(const UndoLog &) = delete;

    // The tables whose rows the history keeps: those the database editors change and the
    // record bridge saves.
    static const QStringList &trackedTables();

    // Creates the journal when missing (an earlier run's is kept) and hooks this connection.
    // Throws SqlError.
    void install();

    // Forgets every step (a file was loaded or the tables emptied); the tables as they are
    // now are the saved state.
    void clear();

    // The caption of the step Undo / Redo would restore; empty when there is none.
    QString undoCaption();
    QString redoCaption();

    // Undo: the last step not undone is taken back. Redo: the first undone step is done
    // again. One transaction each; throws SqlError (nothing changed then).
    HistoryMove undo();
    HistoryMove redo();

    // The tables now hold what the file under edit holds. (These two never throw.)
    void markSaved();
    // No step of the history matches the file any more (a change outside the history).
    void forgetSavePoint();
    // Whether the tables are back at the state last saved.
    bool atSavePoint();

    // One history step: every change to the database tables until the outermost step ends is
    // undone together. A step opened while another records joins it. A step that changed
    // nothing leaves no trace; one that changed something drops the steps undone before it.
    class Step {
      public:
        Step(WorkingDatabase &db, const QString &caption);
        ~Step(); // ends the step (errors are swallowed: the edit itself stands)
        // Ends the step now, inside the caller's transaction when one is open. Throws SqlError.
        void finish();
        Step(const Step &) = delete;
        Step &operator=(const Step &) = delete;

      private:
        UndoLog &log_;
        bool owner_;
        bool finished_ = false;
    };

    // Names the step opened while it lives ("Move Network 3 to 1"); a command sets it just
    // before its runEdit, whose own name is the failure title.
    class Caption {
      public:
        Caption(WorkingDatabase &db, const QString &caption);
        ~Caption();
        Caption(const Caption &) = delete;
        Caption &operator=(const Caption &) = delete;

      private:
        UndoLog &log_;
        QString outer_;
    };

  private:
    struct Recorder; // the rows the step recording now has touched
    int position();
    int nextStep();
    HistoryMove restore(bool redo);
    void setSavePoint(int step);
    void finishStep();
    void dropStep();

    WorkingDatabase &db_;
    std::unique_ptr<Recorder> recorder_;
    bool installed_ = false;
    bool recording_ = false;
    QString caption_;
    QString named_; // the Caption in force
};

} // namespace vantor
