// The grid model: consistency under Qt's model tester, chunked fetch, header sort, the
// text filter, cell stores and re-reading after a committed change.
#include "editing_fixture.h"

#include "database/network_editor.h"
#include "editing/grid_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using namespace vantor;

namespace {

class GridModelTest : public EditingTest {
  protected:
    QStringList names(GridModel &m) {
        QStringList out;
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.index(r, 2).data().toString();
        return out;
    }
    NetworkEditor editor;
};

TEST_F(GridModelTest, ShowsTheScopeInNumberOrderUnderTheTester) {
    GridModel m(editor, context());
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(m.columnCount(), 6);
    EXPECT_EQ(m.totalRows(), 3);
    EXPECT_EQ(names(m), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), "No.");
    EXPECT_EQ(m.index(0, 3).data().toString(), "19.2");
    EXPECT_EQ(m.index(0, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignCenter);
    EXPECT_FALSE(m.flags(m.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m.flags(m.index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_EQ(m.rowKey(1), QVariantList{2});

    // A committed command re-reads the view; the tester checks the reset and the changes.
    EditContext ctx = context();
    editor.move(ctx, 3, 1);
    EXPECT_EQ(names(m), (QStringList{"C", "A", "B"}));
    EXPECT_TRUE(m.setData(m.index(0, 2), "Hotbird"));
    EXPECT_EQ(m.index(0, 2).data().toString(), "Hotbird");
}

TEST_F(GridModelTest, RefusedStoreKeepsTheOldValue) {
    GridModel m(editor, context());
    EXPECT_FALSE(m.setData(m.index(0, 2), "B")); // another network's name
    EXPECT_EQ(m.index(0, 2).data().toString(), "A");
    EXPECT_FALSE(m.setData(m.index(0, 4), "3"));
    EXPECT_EQ(m.index(0, 4).data().toString(), "0");
    EXPECT_FALSE(m.setData(m.index(0, 0), "9")); // locked
    EXPECT_EQ(modifiedMarks, 0);
}

TEST_F(GridModelTest, HeaderClicksSortAscendingThenFlipAndKeepRowsFindable) {
    GridModel m(editor, context());
    EXPECT_FALSE(m.sortByClick(1)); // hidden SatNo has no sort
    EXPECT_TRUE(m.sortByClick(3));  // longitude ascending
    EXPECT_EQ(names(m), (QStringList{"C", "B", "A"}));
    EXPECT_TRUE(m.sortByClick(3));
    EXPECT_EQ(m.sortOrder(), Qt::DescendingOrder);
    EXPECT_EQ(names(m), (QStringList{"A", "B", "C"}));
    EXPECT_TRUE(m.sortByClick(2)); // another column starts ascending
    EXPECT_EQ(m.sortOrder(), Qt::AscendingOrder);
    EXPECT_EQ(m.rowOfKey({3}), 2);
    EXPECT_EQ(m.rowOfNumber(2), 1);
    EXPECT_EQ(m.rowOfNumber(9), -1);
}

TEST_F(GridModelTest, TextFilterNarrowsTheRows) {
    GridModel m(editor, context());
    QSignalSpy total(&m, &GridModel::totalChanged);
    m.setTextFilter("19.");
    EXPECT_EQ(names(m), QStringList{"A"});
    m.setTextFilter("c");
    EXPECT_EQ(names(m), QStringList{"C"}); // ASCII letters ignore case
    m.setTextFilter("-5");
    EXPECT_EQ(names(m), QStringList{"C"});
    m.setTextFilter("%");
    EXPECT_EQ(m.totalRows(), 0);
    m.setTextFilter({});
    EXPECT_EQ(m.totalRows(), 3);
    EXPECT_EQ(total.size(), 5);
}

TEST_F(GridModelTest, LargeViewsKnowTheirCountAndReadChunksWhenAskedFor) {
    for (int i = 4; i <= 700; ++i)
        db->exec("INSERT INTO SatNetwork (ShowIdx,SatNo,SatName,SysType) VALUES (?,?,?,0)",
                 {i, i + 1, QString("N%1").arg(i)});
    GridModel m(editor, context());
    // Every row counts from the start (End, the scroll bar, "n / total"); none is read yet.
    EXPECT_EQ(m.totalRows(), 700);
    EXPECT_EQ(m.rowCount(), 700);
    EXPECT_FALSE(m.canFetchMore({}));
    EXPECT_EQ(m.chunksRead(), 0);
    // The last row reads only its own chunk.
    EXPECT_EQ(m.index(699, 2).data().toString(), "N700");
    EXPECT_EQ(m.chunksRead(), 1);
    EXPECT_EQ(m.rowOfNumber(650), 649);
    EXPECT_EQ(m.rowNumber(300), 301);
    EXPECT_EQ(m.chunksRead(), 2);
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    m.fetchAll();
    EXPECT_EQ(m.chunksRead(), 3);
    EXPECT_EQ(m.rowCount(), 700);
    EXPECT_EQ(m.rowNumber(699), 700);
    // A change re-reads as many rows as were there.
    EditContext ctx = context();
    EXPECT_EQ(editor.storeCell(ctx, {701}, 2, "Last"), EditOutcome::Done);
    EXPECT_EQ(m.rowCount(), 700);
    EXPECT_EQ(m.index(699, 2).data().toString(), "Last");
}

} // namespace
