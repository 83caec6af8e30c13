// Undo and Redo over the small hand-made channel list: every kind of command, between two cell
// edits, is taken back and done again with every table, rowids included, exactly as it was;
// the captions, the dropped redo branch, the modified mark against the save point and a load
// that starts the history anew.
#include "editing_fixture.h"

#include "database/channel_manager.h"
#include "database/connect_editor.h"
#include "database/connect_modes.h"
#include "database/lnb_editor.h"
#include "database/lnb_forms.h"
#include "database/network_editor.h"
#include "database/network_forms.h"
#include "database/service_editor.h"
#include "database/transponder_editor.h"
#include "database/undo_log.h"
#include "dbexchange/service_file.h"
#include "editing/undo_commands.h"
#include "shell/document.h"

#include <QSignalSpy>
#include <QSqlRecord>
#include <functional>

using namespace vantor;

namespace {

class UndoTest : public EditingTest {
  protected:
    // Answering Yes by default lets every confirmation an edit asks for go ahead, such as a remove
    // or the overwrite question of an import; a test that wants a refusal switches the answer
    // itself.
    UndoTest() { prompter.setDefaultQuestionAnswer(PromptAnswer::Yes); }

    // Every row of every table the history keeps, with its rowid and each value's type.
    std::string tables() {
        QStringList out;
        for (const QString &t : UndoLog::trackedTables()) {
            // Selecting rowid first makes a restore that brings back the same values under new
            // rowids still count as a difference, and ordering by rowid keeps the text independent
            // of how SQLite returns rows.
            QSqlQuery q = db->query("SELECT rowid, * FROM " + t + " ORDER BY rowid");
            while (q.next()) {
                QStringList cells{t};
                for (int c = 0; c < q.record().count(); ++c) {
                    const QVariant v = q.value(c);
                    // The type name goes with each value, so a longitude that comes back as the
                    // text "20.5" instead of a number fails the comparison; a null is written as
                    // "null" so that it differs from an empty string.
                    cells << (v.isNull() ? QString("null")
                                         : QString(v.typeName()) + ":" + v.toString());
                }
                // One line per row, made of the table name followed by its cells joined with '|',
                // so a failed comparison shows which table and row differ.
                out << cells.join('|');
            }
        }
        return out.join('\n').toStdString();
    }
    // A cell edit: a network's name in the grid.
    EditOutcome rename(const QString &from, const QString &to) {
        return storeNetworkCell(from, "SatName", to);
    }
    // A cell edit that no tree node copies elsewhere: a network's longitude.
    EditOutcome setLongitude(const QString &network, const QString &value) {
        return storeNetworkCell(network, "Longitude", value);
    }
    // Finds the network's SatNo by its name, then stores the text through the grid editor at that
    // field's column index. If no network has the name, the list is empty, value(0) gives an empty
    // string and the key becomes 0.
    EditOutcome storeNetworkCell(const QString &network, const char *field, const QString &text) {
        EditContext ctx = context();
        const QStringList satNo =
            column("SELECT SatNo FROM SatNetwork WHERE SatName='" + network + "'");
        return networks_.storeCell(ctx, {satNo.value(0).toInt()},
                                   networks_.descriptor().column(field), text);
    }
    // Undo and redo go through the same free functions the shell uses, with the document and
    // prompter, so the document's modified mark is updated along with the tables.
    HistoryResult undo() { return undoEdit(*db, doc, prompter); }
    HistoryResult redo() { return redoEdit(*db, doc, prompter); }

    NetworkEditor networks_;
    Document doc;
};

// Declared ahead because Case's function takes an UndoCaseTest before that class can be defined,
// since the class needs Case as its parameter type.
class UndoCaseTest;

// One parameterised command: name becomes the test's suffix, run performs the command on the
// fixture's database and reports its outcome, and setup holds SQL applied before the first
// snapshot.
struct Case {
    const char *name;
    std::function<EditOutcome(UndoCaseTest &, EditContext &)> run;
    const char *setup = ""; // statements run before, outside the history
};

// Fills the add form of `editor` with `texts` and adds.
EditOutcome addRow(GridEditor &editor, EditContext &ctx, const QMap<int, QString> &texts) {
    // A null form means the editor offers no add here, which counts as a refusal.
    auto form = editor.addForm(ctx);
    if (!form)
        return EditOutcome::Refused;
    for (auto it = texts.begin(); it != texts.end(); ++it)
        form->setText(it.key(), it.value());
    // A truthy result from validate() is treated as an invalid form, so nothing is added.
    if (form->validate())
        return EditOutcome::Refused;
    return editor.add(ctx, *form).outcome;
}

class UndoCaseTest : public UndoTest, public ::testing::WithParamInterface<Case> {
  public:
    // Writes the bytes under a file name in the fixture's folder and returns the full path, for
    // commands that read or write a file.
    QString file(const QString &name, const QByteArray &bytes) {
        writeFile(name, bytes);
        return path(name);
    }
};

// Each entry must change at least one table and return Done, because the parameterised test
// asserts both before it undoes anything.
const Case kCases[] = {
    {"NetworkAdd",
     [](UndoCaseTest &, EditContext &ctx) {
         NetworkEditor e;
         return addRow(e, ctx,
                       {{AddNewNetworkForm::kSatelliteName, "D"},
                        {AddNewNetworkForm::kLongitude, "42.5"},
                        {AddNewNetworkForm::kNo, "1"}});
     }},
    {"NetworkMove",
     [](UndoCaseTest &, EditContext &ctx) { return NetworkEditor().move(ctx, 3, 1).outcome; }},
    {"NetworkRemove",
     [](UndoCaseTest &, EditContext &ctx) { return NetworkEditor().remove(ctx, {2}).outcome; }},
    {"NetworkClear",
     [](UndoCaseTest &, EditContext &ctx) { return NetworkEditor().clear(ctx).outcome; }},
    {"TransponderRemove",
     [](UndoCaseTest &, EditContext &ctx) {
         TransponderEditor e;
         // The tree node has to be chosen first; the remove and move that follow act on the rows
         // of that node.
         e.chooseNode(ctx.db, "RS");
         return e.remove(ctx, {1, 3}).outcome;
     }},
    {"TransponderMoveTo",
     [](UndoCaseTest &, EditContext &ctx) {
         TransponderEditor e;
         e.chooseNode(ctx.db, "RS");
         return e.move(ctx, 4, 1).outcome;
     }},
    {"TransponderBatchAdd",
     [](UndoCaseTest &t, EditContext &ctx) {
         TransponderEditor e;
         e.chooseNode(ctx.db, "RS");
         // The file's first line names the network "Ku B". The setup below renames network 2 and
         // its copies in the transponder and service tables to that name before the history
         // starts, so the renaming itself is no step.
         return e
             .runFileAction(ctx, "batch",
                            t.file("batch.txt", "Ku B\n12000 V 22000\n12100 H 27500\n"))
             .outcome;
     },
     "UPDATE SatNetwork SET SatName='Ku B' WHERE SatNo=2;UPDATE SatTransponder SET SatName='Ku B' "
     "WHERE SatNo=2;UPDATE SatService SET SatName='Ku B' WHERE SatNo=2"},
    {"ServiceMove",
     [](UndoCaseTest &, EditContext &ctx) {
         ServiceEditor e(kTvService);
         e.chooseNode(ctx.db, "RS");
         return e.move(ctx, 1, 4).outcome;
     }},
    // Several rows at once (a drag of a selection): one step of the history.
    {"NetworkMoveRows",
     [](UndoCaseTest &, EditContext &ctx) {
         // Rows 1 and 3 are moved to place 2 in one call, which has to come back as a single step
         // of the history.
         return NetworkEditor().moveRows(ctx, {1, 3}, 2).outcome;
     }},
    {"ServiceMoveRows",
     [](UndoCaseTest &, EditContext &ctx) {
         ServiceEditor e(kTvService);
         e.chooseNode(ctx.db, "RS");
         // The rows are given out of order, as 4 then 1, so the drop must not depend on the order
         // of the selection.
         return e.dropRows(ctx, {4, 1}, 3, false).outcome;
     }},
    {"ServiceRemove",
     [](UndoCaseTest &, EditContext &ctx) {
         ServiceEditor e(kTvService);
         e.chooseNode(ctx.db, "RS");
         return e.remove(ctx, {3, 1}).outcome;
     }},
    {"ServiceClear",
     [](UndoCaseTest &, EditContext &ctx) {
         ServiceEditor e(kTvService);
         e.chooseNode(ctx.db, "RS");
         return e.clear(ctx).outcome;
     }},
    {"ServiceRename",
     [](UndoCaseTest &, EditContext &ctx) {
         ServiceEditor e(kTvService);
         e.chooseNode(ctx.db, "RS");
         const int name = e.descriptor().column("ServiceName");
         // keyOfNumber turns the shown number 2 into the row key that storeCell expects.
         return e.storeCell(ctx, e.keyOfNumber(ctx.db, 2), name, "renamed");
     }},
    {"LnbAdd",
     [](UndoCaseTest &, EditContext &ctx) {
         LnbEditor e;
         return addRow(e, ctx, {{AddNewLnbForm::kLoFreq, "9750"}});
     }},
    {"ChannelManagerApply",
     [](UndoCaseTest &, EditContext &ctx) {
         // The manager only changes its own lists until apply writes them to the tables, so apply
         // is what makes the step.
         ChannelManager m(ctx.db, kTvService);
         m.moveRight(ManagerPage::Lock, {1, 2});
         return m.apply(ctx);
     }},
    {"CurrentMode",
     [](UndoCaseTest &, EditContext &ctx) { return setCurrentMode(ctx, ModeRole::Ui, 1); }},
    {"ImportServices",
     [](UndoCaseTest &t, EditContext &ctx) {
         // Services 1 and 3 are exported to a file, which is then read back and imported over the
         // same networks, so the step replaces rows that already exist.
         const QString f = t.file("in.csv", {});
         if (!exportServices(ctx.db, f, {1, 3}, ctx.prompter))
             return EditOutcome::Failed;
         QStringList keys;
         for (const FileNetwork &n : loadServiceFile(f, ctx.prompter))
             keys << n.key;
         // Both networks exist: each is overwritten (the question answered Yes).
         return importServices(ctx, f, keys) ? EditOutcome::Done : EditOutcome::Failed;
     }},
};

// A longitude edit comes before and after the command, so undo and redo have to take back exactly
// the command's step without touching its neighbours. The snapshots s0 to s3 are the tables after
// each of the three steps.
TEST_P(UndoCaseTest, UndoAndRedoRestoreEveryTableBetweenCellEdits) {
    sql(GetParam().setup);
    EditContext ctx = context();
    const std::string s0 = tables();
    ASSERT_EQ(setLongitude("A", "20.5"), EditOutcome::Done);
    const std::string s1 = tables();
    ASSERT_EQ(GetParam().run(*this, ctx), EditOutcome::Done);
    const std::string s2 = tables();
    // Without a change to any table, the undo and redo checks below would pass without testing
    // anything.
    ASSERT_NE(s2, s1);
    ASSERT_EQ(setLongitude("T", "1.5"), EditOutcome::Done);
    const std::string s3 = tables();

    // Undoing from s3 walks back through s2, s1 and s0, one step per call.
    for (const std::string *s : {&s2, &s1, &s0}) {
        EXPECT_EQ(undo().outcome, EditOutcome::Done);
        EXPECT_EQ(tables(), *s);
    }
    // With all three steps undone nothing is left, so undo reports Unchanged and leaves the tables
    // alone.
    EXPECT_EQ(undo().outcome, EditOutcome::Unchanged);
    // Redo replays the same three steps forward and must rebuild each snapshot, rowids and types
    // included.
    for (const std::string *s : {&s1, &s2, &s3}) {
        EXPECT_EQ(redo().outcome, EditOutcome::Done);
        EXPECT_EQ(tables(), *s);
    }
    EXPECT_EQ(redo().outcome, EditOutcome::Unchanged);
}

// Each instance is named after its case, so a failure names the command that broke.
INSTANTIATE_TEST_SUITE_P(Commands, UndoCaseTest, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(UndoTest, CaptionsNameTheStepAndChangesAreAnnounced) {
    EXPECT_EQ(undoEntryCaption(db.get()), "Undo");
    EXPECT_EQ(redoEntryCaption(db.get()), "Redo");
    EditContext ctx = context();
    ASSERT_TRUE(networks_.move(ctx, 3, 1).done());
    EXPECT_EQ(undoEntryCaption(db.get()), "Undo Move Network 3 to 1");
    // After network 3 moved to place 1 the order is C, A, B, so B's row is now shown at place 3,
    // which the caption repeats.
    ASSERT_EQ(rename("B", "B2"), EditOutcome::Done); // now at place 3
    EXPECT_EQ(undoEntryCaption(db.get()), "Undo Edit Network 3 Satellite Name");
    // The spy is attached after both edits, so it counts only what the undo emits.
    QSignalSpy changed(db.get(), &WorkingDatabase::changed);
    EXPECT_EQ(undo().caption, "Edit Network 3 Satellite Name");
    ASSERT_EQ(changed.size(), 1);
    // The copies of the name came back with it.
    EXPECT_EQ(changed[0][0].toStringList(),
              (QStringList{"SatNetwork", "SatTransponder", "SatService", "SatConnect"}));
    EXPECT_EQ(changed[0][1].toString(), "Undo Edit Network 3 Satellite Name");
    EXPECT_EQ(undoEntryCaption(db.get()), "Undo Move Network 3 to 1");
    EXPECT_EQ(redoEntryCaption(db.get()), "Redo Edit Network 3 Satellite Name");
    // A No, a refused value and an unchanged one leave no step (the redo stays).
    prompter.setDefaultQuestionAnswer(PromptAnswer::No);
    EXPECT_EQ(networks_.remove(ctx, {1}).outcome, EditOutcome::Cancelled);
    EXPECT_EQ(rename("C", "B"), EditOutcome::Refused);
    EXPECT_EQ(networks_.move(ctx, 2, 2).outcome, EditOutcome::Unchanged);
    EXPECT_EQ(redoEntryCaption(db.get()), "Redo Edit Network 3 Satellite Name");
}

TEST_F(UndoTest, ANewEditAfterUndoDropsTheRedoBranch) {
    EditContext ctx = context();
    ASSERT_TRUE(networks_.move(ctx, 3, 1).done());
    const std::string moved = tables();
    ASSERT_EQ(rename("A", "A2"), EditOutcome::Done);
    ASSERT_EQ(undo().outcome, EditOutcome::Done);
    // Editing after an undo drops the undone rename of A, so redo has nothing left, and the next
    // undo takes back the rename of B.
    ASSERT_EQ(rename("B", "B2"), EditOutcome::Done);
    EXPECT_EQ(redoEntryCaption(db.get()), "Redo");
    EXPECT_EQ(redo().outcome, EditOutcome::Unchanged);
    EXPECT_EQ(undo().caption, "Edit Network 3 Satellite Name");
    EXPECT_EQ(tables(), moved);
    EXPECT_EQ(undo().caption, "Move Network 3 to 1");
}

TEST_F(UndoTest, TheModifiedMarkFollowsTheSavePoint) {
    doc.setDbActiveType(kActiveUserDb);
    EditContext ctx = context();
    ASSERT_EQ(rename("A", "A2"), EditOutcome::Done);
    // The save point is placed after the first rename; only the tables as they were at that step
    // count as unmodified.
    db->history().markSaved(); // saved here
    ASSERT_EQ(rename("B", "B2"), EditOutcome::Done);
    // The mark is raised by hand, as an edit in the shell would raise it; undo and redo then set
    // or clear it by comparing with the save point.
    doc.setModified(kActiveUserDb, true);
    undo(); // back at the save point
    EXPECT_FALSE(doc.dbModified());
    undo(); // past it
    EXPECT_TRUE(doc.dbModified());
    redo();
    EXPECT_FALSE(doc.dbModified());
    redo();
    EXPECT_TRUE(doc.dbModified());
    // Undone past the save point, a new edit makes it unreachable.
    undo();
    undo();
    ASSERT_TRUE(networks_.move(ctx, 3, 1).done());
    undo();
    EXPECT_TRUE(doc.dbModified());
    EXPECT_FALSE(db->history().atSavePoint());
}

TEST_F(UndoTest, AShareBankKeepsItsMarkForTheOtherEditors) {
    SsuHeader h;
    h.fileType = kActiveShareBank;
    // With a share bank open, the document keeps a separate mark for the share; undoing the
    // database edit may clear only the database's own mark.
    doc.setHeader(h);
    doc.setDbActiveType(kActiveUserDb);
    db->history().markSaved();
    ASSERT_EQ(rename("A", "A2"), EditOutcome::Done);
    doc.setModified(kActiveUserDb, true);
    undo();
    EXPECT_FALSE(doc.dbModified());
    EXPECT_FALSE(doc.shareModified());
    redo();
    // The logo change raises the share mark after the redo, so the following undo clears the
    // database mark and leaves the share mark set.
    doc.setModified(kActivePowerLogo, true); // a logo changed too
    undo();
    EXPECT_FALSE(doc.dbModified());
    EXPECT_TRUE(doc.shareModified());
}

TEST_F(UndoTest, EmptyingOrLoadingTheTablesStartsTheHistoryAnew) {
    EditContext ctx = context();
    ASSERT_TRUE(networks_.move(ctx, 3, 1).done());
    // Emptying the tables throws the history away, so nothing can be undone and the empty state
    // counts as saved.
    db->clearDatabaseTables();
    EXPECT_EQ(undo().outcome, EditOutcome::Unchanged);
    EXPECT_TRUE(db->history().atSavePoint());
    // The default DVB-T network a load adds is no step, and the tables no longer match the
    // file.
    ASSERT_EQ(createNetWork(ctx), EditOutcome::Done);
    EXPECT_EQ(undoEntryCaption(db.get()), "Undo");
    EXPECT_FALSE(db->history().atSavePoint());
}

// The move has to survive closing and reopening the database file, so the history is kept in the
// file and not in the connection object.
TEST_F(UndoTest, TheHistoryOutlivesTheConnectionAndStaysOutOfTheTables) {
    EditContext ctx = context();
    ASSERT_TRUE(networks_.move(ctx, 3, 1).done());
    const std::string moved = tables();
    db.reset();
    db = WorkingDatabase::openExisting(app.dbFile, prompter);
    ASSERT_TRUE(db);
    EXPECT_EQ(undo().caption, "Move Network 3 to 1");
    // After undoing the move, the three networks are back in their first order, with each ShowIdx
    // equal to its SatNo.
    EXPECT_EQ(networks(), (QStringList{"1:A:1", "2:B:2", "3:C:3"}));
    EXPECT_EQ(redo().caption, "Move Network 3 to 1");
    EXPECT_EQ(tables(), moved);
    // Another connection's changes are not recorded.
    {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "undo-test-other");
        other.setDatabaseName(app.dbFile);
        ASSERT_TRUE(other.open());
        QSqlQuery q(other);
        EXPECT_TRUE(q.exec("UPDATE SatNetwork SET Longitude = 7 WHERE SatNo = 1"));
    }
    QSqlDatabase::removeDatabase("undo-test-other");
    // The journal still holds only the move, so the update made through the other connection left
    // no entry.
    EXPECT_EQ(column("SELECT Caption FROM UndoJournal"), QStringList{"Move Network 3 to 1"});
    EXPECT_EQ(redoEntryCaption(db.get()), "Redo");
    // Nothing of the history is in the tables a save reads.
    for (const QString &t : UndoLog::trackedTables())
        EXPECT_FALSE(t.startsWith("Undo"));
}

TEST_F(UndoTest, NetworkNameCopiesFollowTheRenameInsideItsStep) {
    // Lists the distinct names that a table's rows for network 2 carry, so a partly copied rename
    // shows as two names.
    const auto copies = [this](const QString &table) {
        return column("SELECT DISTINCT SatName FROM " + table + " WHERE SatNo = 2");
    };
    const QStringList copyTables{"SatTransponder", "SatService", "SatConnect"};
    ASSERT_EQ(rename("B", "B2"), EditOutcome::Done);
    for (const QString &t : copyTables)
        EXPECT_EQ(copies(t), QStringList{"B2"}) << t.toStdString();
    const std::string renamed = tables();
    // Choosing a tree node writes nothing.
    TransponderEditor transponders;
    ServiceEditor services(kTvService);
    ConnectEditor connections;
    EXPECT_TRUE(transponders.chooseNode(*db, "RS"));
    EXPECT_TRUE(services.chooseNode(*db, "RS"));
    // The result of the connection editor's choice is not checked; only the unchanged tables
    // afterwards are.
    connections.chooseNode(*db, "R");
    EXPECT_EQ(tables(), renamed);
    ASSERT_EQ(undo().outcome, EditOutcome::Done);
    for (const QString &t : copyTables)
        EXPECT_EQ(copies(t), QStringList{"B"}) << t.toStdString();
    ASSERT_EQ(redo().outcome, EditOutcome::Done);
    EXPECT_EQ(tables(), renamed);
    // A removed network's rows that stay show none.
    prompter.setDefaultQuestionAnswer(PromptAnswer::No);
    // Every other question is answered No, except this one queued Yes, which removes the network
    // and keeps the rows that point at it.
    prompter.queue(PromptAnswer::Yes); // remove, keeping the rows that point at it
    EditContext ctx = context();
    ASSERT_EQ(networks_.remove(ctx, {2}).outcome, EditOutcome::Done);
    // The kept connection rows are moved to network number 255 and show the name "Invalid
    // Network", and undoing the remove restores their number and the renamed copy.
    EXPECT_EQ(column("SELECT DISTINCT SatName FROM SatConnect WHERE SatNo = 255"),
              QStringList{"Invalid Network"});
    ASSERT_EQ(undo().outcome, EditOutcome::Done);
    EXPECT_EQ(tables(), renamed);
}

} // namespace
