// The one table model of every editor grid (QtCore only): the rows of a working table that
// the grid's scope and filter select (bound values, never WHERE text), sorted in SQL by the
// column declarations. The row count comes at once (one COUNT), the rows in chunks when a
// row of the chunk is first asked for, so the end of a large grid is one step away. A cell
// store runs the editor's cell pipeline; the model re-reads itself when the working
// database announces a change to its table. Rows of a grid with moves can be dragged: the
// drag carries their "No." (see rowsOfMimeData).
#pragma once

#include "column_descriptor.h"
#include "edit_command.h"

#include <QAbstractTableModel>
#include <QList>
#include <QVariantList>

class QMimeData;

namespace vantor {

class GridEditor;

class GridModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Role {
        kValueListRole = Qt::UserRole + 1, // a list-valued cell's list
        kStoredValueRole,                  // the value the table stores
    };
    static constexpr int kChunk = 256;

    GridModel(GridEditor &editor, EditContext ctx, QObject *parent = nullptr);

    GridEditor &editor() const { return editor_; }
    const GridDescriptor &descriptor() const { return *descriptor_; }
    EditContext &context() { return ctx_; }

    // Conditions added to the editor's scope (a tree's selection); re-reads.
    void setFilter(const Scope &extra);
    // Find as you type: only rows with a shown cell that contains `text` (ASCII letters in
    // either case); re-reads.
    void setTextFilter(const QString &text);
    const QString &textFilter() const { return textFilter_; }

    // Re-reads from the first row, with the editor's columns as they are now (a tree's
    // node may choose another column set).
    void select();
    // Rows of the view (rowCount), read or not.
    int totalRows() const { return total_; }
    // How many chunks have been read since the last re-read.
    int chunksRead() const;

    // A header click: the first click on a column sorts ascending, each further click on
    // it flips the order, another column starts ascending. False for a column that has no
    // sort field.
    bool sortByClick(int column);
    int sortColumn() const { return sortColumn_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    QVariantList rowKey(int row) const;
    int rowNumber(int row) const; // the row's "No."
    QVariant stored(int row, int column) const;
    // The row with this key or "No."; -1 when the view lacks it.
    int rowOfKey(const QVariantList &key);
    int rowOfNumber(int number);
    // Reads every row now (the command line prints them all).
    void fetchAll();

    // Whether rows can be dragged to other places now: the grid has moves and shows its rows
    // in the order of their places.
    bool dragReorders() const;
    // The "No." of the rows a drag of this model carries; empty for any other drag.
    QList<int> rowsOfMimeData(const QMimeData *data) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;

  signals:
    // The number of rows of the view changed (after a read, a filter or a change).
    void totalChanged(int total);

  private:
    void reload();
    bool isCell(const QModelIndex &index) const;
    QString whereSql() const;
    QVariantList whereBinds() const;
    QString orderSql() const;
    int countRows() const;
    QList<QVariantList> readRows(int offset, int count) const;
    void reportError(const std::exception &e) const;
    // The row's values, its chunk read first when it is not yet; null past the rows read.
    const QVariantList *row(int r) const;
    QVariantList keyOf(const QVariantList &values) const;

    GridEditor &editor_;
    const GridDescriptor *descriptor_;
    EditContext ctx_;
    Scope extra_;
    QString textFilter_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    // The chunks of kChunk rows, each empty until read.
    mutable QList<QList<QVariantList>> chunks_;
    int total_ = 0;
};

} // namespace vantor
