// One grid editor: the declarations of a grid (columns, scope, move) and its commands as
// core functions. The window's tab, the table model and the command line drive the same
// editor; a new grid adds an editor, never a new mechanism.
#pragma once

#include "column_descriptor.h"
#include "edit_command.h"
#include "edit_form.h"
#include "move_rows.h"

#include <QVariantList>
#include <memory>

namespace vantor {

// The texts of one grid's shared commands.
struct GridTexts {
    QString refreshTitle;     // failures of reading the grid ("Refresh Network Data")
    QString addTitle;         // failures of add ("Add New Satellite")
    QString editTitle;        // failures of cell writes and other commands
    QString onlyOneToMove;    // more than one row selected for Move Up / Move Down
    QString moveTitle;        // its title
    QString moveToLabel;      // the numbers' name in the Move To dialog ("Net No.")
    QString noRowToMove = {}; // Move To without a current row; empty: nothing is said
};

// A node of the tree beside a grid (networks over transponders ...): choosing a node
// chooses the rows the grid shows and, where they depend on it, its columns.
struct GridNode {
    QString key; // "RS", "S12" ...
    QString text;
    QList<GridNode> children;
};

struct GridTree {
    QList<GridNode> roots;
    QString initial; // the node chosen when the tree is built
};

// A command-line option that chooses a node: the key is `keyPrefix` followed by the value
// (options without a value name the node by the prefix alone).
struct NodeOption {
    const char *name; // without the leading "--"
    const char *keyPrefix;
    bool takesValue;
    const char *help;
};

// A command-line switch that sets how an editor works before any verb (a channel grid's
// "--radio").
struct EditorSwitch {
    const char *name; // without the leading "--"
    const char *help;
};

// A command of a grid that reads a file the user picks (the tab's button, the command
// line's "db <name> <verb> FILE").
struct FileAction {
    const char *verb;      // the command line's verb ("batch")
    const char *caption;   // the tab's button ("Batch Add ")
    const char *extension; // the open dialog's file type ("txt")
    const char *summary;
};

// What a file action did: the outcome, a report for the status bar and the lines of its
// details (the input lines it skipped, each with its number and the reason).
struct FileActionResult {
    EditOutcome outcome = EditOutcome::Unchanged;
    QString report;
    QStringList details = {};
};

// One checked cell of a row, ready to be written.
struct CellWrite {
    int column;
    QVariant value;
};

class GridEditor {
  public:
    virtual ~GridEditor() = default;

    virtual const GridDescriptor &descriptor() const = 0;
    // The rows the grid shows (bound, e.g. SysType=0).
    virtual Scope scope() const = 0;
    // The rows the "No." counts among (moves, Move To's range, rows named by number); the
    // shown rows unless the numbers run over more (transponders: the whole table).
    virtual Scope numberScope() const { return scope(); }
    virtual const GridTexts &texts() const = 0;
    // How rows move (and which tables follow); none for a grid without moves.
    virtual const MoveDeclaration *moveDeclaration() const = 0;

    // The add dialog's fields (also the command line's operands and options of add).
    virtual const QList<FormField> &addFields() const = 0;
    // Add: the dialog's form, ready to show; none after a message (list full).
    virtual std::unique_ptr<EditForm> addForm(EditContext &ctx) = 0;
    // Add the accepted form's row; the result names the new row's "No.".
    virtual EditResult add(EditContext &ctx, EditForm &form) = 0;
    // Remove the rows with these "No." values, in this order (asks first).
    virtual EditResult remove(EditContext &ctx, const QList<int> &numbers) = 0;
    // Remove every row of the grid (asks first).
    virtual EditResult clear(EditContext &ctx) = 0;
    // Move the row at place `from` to place `to`.
    EditResult move(EditContext &ctx, int from, int to);
    // Move the rows with these "No." together, in their order, so that the first takes place
    // `to` and the others the places after it; the rows between keep their order. Each row
    // moves as Move To moves it, all in one step of the history.
    EditResult moveRows(EditContext &ctx, const QList<int> &numbers, int to);
    // A drag of the rows with these "No." dropped before (or after) the row with "No."
    // `target`: moveRows to the place the gap stands for.
    EditResult dropRows(EditContext &ctx, const QList<int> &numbers, int target, bool after);

    // Move Up (-1) and Move Down (+1) of the current row; refused when more than one row
    // is selected (for grids with `onlyOneToMove`); past the first or last place nothing,
    // or the other end for grids whose moves wrap.
    EditResult moveBy(EditContext &ctx, int selectedRows, int current, int delta);
    // Move To: the dialog's form for the current row, none when there is nothing to move.
    std::unique_ptr<ChannelMoveToForm> moveToForm(EditContext &ctx, int current);
    EditResult moveTo(EditContext &ctx, const ChannelMoveToForm &form);

    // The cell pipeline. check: the kind's rule, then the grid's own (messages shown);
    // Unchanged when the value equals the stored one. write: one bound UPDATE of the cells
    // of the row with this key, in one transaction.
    struct CellCheck {
        EditOutcome outcome; // Done: `value` is to be written
        QVariant value;
    };
    CellCheck checkCell(EditContext &ctx, const QVariantList &key, int column, const QString &text);
    // checkCell for a store: a failing statement is shown as "Error <number>: <description>"
    // and answers Failed.
    CellCheck checkCellForStore(EditContext &ctx, const QVariantList &key, int column,
                                const QString &text);
    EditOutcome writeCells(EditContext &ctx, const QVariantList &key,
                           const QList<CellWrite> &cells);
    // Both, for one cell: what a grid's store does (a grid whose rows mirror data held
    // elsewhere also writes it back).
    virtual EditOutcome storeCell(EditContext &ctx, const QVariantList &key, int column,
                                  const QString &text);

    // Whether a database file is active (opened or created); without one the working tables
    // are the empty ones of start-up and a tree shows no more than its roots. The window
    // tells the editor; the command line's editors work on an opened database.
    void setFileActive(bool active) { fileActive_ = active; }
    bool fileActive() const { return fileActive_; }

    // The tree beside the grid; a grid without one has no roots.
    virtual GridTree tree(WorkingDatabase &) { return {}; }
    virtual bool hasTree() const { return false; }
    // Chooses the node with the key (rows, columns and the add target follow it); false
    // when there is no such node.
    virtual bool chooseNode(WorkingDatabase &, const QString &) { return false; }
    virtual QString node() const { return {}; }
    // Chooses a node that shows the row with this "No." (its columns then apply).
    virtual void chooseNodeOf(WorkingDatabase &, int) {}
    virtual const QList<NodeOption> &nodeOptions() const;

    // Move Up past the first row goes to the last place, Move Down past the last to the first.
    virtual bool wrapsMoves() const { return false; }

    // The command line's switches of every verb, and their effect.
    virtual const QList<EditorSwitch> &switches() const;
    virtual void setSwitch(const QString &) {}
    // The command line's clear needs a node option (a tree without one clears its root).
    virtual bool clearNeedsNode() const { return hasTree(); }

    // A Choice column's entries, in the drop-down's order.
    virtual QStringList cellChoices(WorkingDatabase &, const ColumnDescriptor &) { return {}; }

    // Whether Add has a target now (besides a database being open).
    virtual bool canAdd(WorkingDatabase &) { return true; }
    // Whether the window's Add, and its Remove and Clear, apply on the chosen node of the
    // tree (the transponder tab's roots take none of them).
    virtual bool nodeTakesAdd(WorkingDatabase &) { return true; }
    virtual bool nodeTakesRemove() const { return true; }
    // Whether a header sort marks the file changed (the networks' order is the file's).
    virtual bool sortMarksModified() const { return false; }

    virtual const QList<FileAction> &fileActions() const;
    // Runs the file action with the verb on the file; the result's report says what it did.
    virtual FileActionResult runFileAction(EditContext &, const QString &, const QString &) {
        return {};
    }

    // What one row is called in the history's captions ("Network": "Move Network 3 to 1").
    virtual QString itemName() const { return QStringLiteral("Row"); }
    // The captions of the grid's history steps.
    QString addCaption() const;
    QString removeCaption(const QList<int> &numbers) const;
    QString clearCaption() const;
    QString moveCaption(int from, int to) const;
    QString moveCaption(const QList<int> &numbers, int to) const;

    // Helpers over the grid's rows.
    QVariantList keyOfNumber(WorkingDatabase &db, int number);
    int minNumber(WorkingDatabase &db);
    int maxNumber(WorkingDatabase &db);
    int rowCount(WorkingDatabase &db);

  protected:
    // One move inside the caller's transaction: moveRow, and what the grid keeps in step
    // with it. False when no row has place `from`.
    virtual bool moveStep(WorkingDatabase &db, int from, int to);
    // The tables a move changes.
    virtual QStringList moveTables() const;
    // The grid's own check of a cell's value (e.g. unique names); false refuses it.
    virtual bool acceptCell(EditContext &, const QVariantList &, const ColumnDescriptor &,
                            const QVariant &) {
        return true;
    }
    // Cells written along with a checked cell (a network name brings its SatNo).
    virtual QList<CellWrite> linkedCells(EditContext &, const ColumnDescriptor &,
                                         const QVariant &) {
        return {};
    }
    // "FROM table WHERE scope".
    QString fromScope() const;
    QString fromScope(const Scope &scope) const;

  private:
    bool fileActive_ = true;
};

// The grid editors the command line offers: "db <name> <verb>".
struct GridEditorEntry {
    const char *name;    // "network"
    const char *summary; // what the rows are
    std::unique_ptr<GridEditor> (*make)();
};
const QList<GridEditorEntry> &gridEditors();

} // namespace vantor
