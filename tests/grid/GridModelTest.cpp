// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/GridModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// A 3 x 3 grid: header row 0, index column 0, body cells "c<col>r<row>".
class GridModelTest : public testing::Test {
protected:
    void SetUp() override {
        grid.SetColCount(3);
        grid.SetRowCount(3);
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                grid.SetCell(col, row, QStringLiteral("c%1r%2").arg(col).arg(row));
    }

    TGridModel grid;
};

TEST_F(GridModelTest, rowCountChangesKeepTheTextsOfKeptRows) {
    grid.SetRowCount(5);
    EXPECT_EQ(grid.Cell(2, 2), QStringLiteral("c2r2"));
    EXPECT_EQ(grid.Cell(2, 4), QString());
    grid.SetRowCount(2);
    EXPECT_EQ(grid.Cell(1, 1), QStringLiteral("c1r1"));
    EXPECT_EQ(grid.Cell(1, 2), QString()) << "a dropped row reads as outside";
    grid.SetRowCount(3);
    EXPECT_EQ(grid.Cell(1, 2), QString()) << "a row added again starts empty";
    grid.SetColCount(4);
    EXPECT_EQ(grid.Cell(2, 1), QStringLiteral("c2r1"));
    EXPECT_EQ(grid.Cell(3, 1), QString());
}

TEST_F(GridModelTest, viewsSeeRowZeroAndColumnZeroAsHeaders) {
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.columnCount(), 2);
    EXPECT_EQ(grid.headerData(0, Qt::Horizontal).toString(), QStringLiteral("c1r0"));
    EXPECT_EQ(grid.headerData(1, Qt::Vertical).toString(), QStringLiteral("c0r2"));
    EXPECT_EQ(grid.data(grid.index(1, 0)).toString(), QStringLiteral("c1r2"));
}

TEST_F(GridModelTest, aChangedCellTellsTheViewWhichIndexChanged) {
    QSignalSpy cells(&grid, &QAbstractItemModel::dataChanged);
    QSignalSpy headers(&grid, &QAbstractItemModel::headerDataChanged);
    grid.SetCell(2, 1, QStringLiteral("new"));
    grid.SetCell(0, 2, QStringLiteral("2"));
    ASSERT_EQ(cells.count(), 1);
    EXPECT_EQ(cells.at(0).at(0).value<QModelIndex>(), grid.index(0, 1));
    ASSERT_EQ(headers.count(), 1);
    EXPECT_EQ(headers.at(0).at(0).value<Qt::Orientation>(), Qt::Vertical);
    EXPECT_EQ(headers.at(0).at(1).toInt(), 1);
}

TEST_F(GridModelTest, aBatchTellsItsChangesOnceWhenTheOutermostBatchEnds) {
    grid.SetRowCount(4);
    QSignalSpy cells(&grid, &QAbstractItemModel::dataChanged);
    QSignalSpy headers(&grid, &QAbstractItemModel::headerDataChanged);
    {
        const TGridModel::TChangeBatch outer(grid);
        {
            const TGridModel::TChangeBatch inner(grid);
            grid.SetCell(1, 1, QStringLiteral("a"));
            grid.SetMuted(2, 3, true);
        }
        grid.SetCell(0, 2, QStringLiteral("9"));
        grid.SetCell(2, 0, QStringLiteral("h"));
        EXPECT_EQ(cells.count() + headers.count(), 0) << "nothing is told inside the batch";
    }
    ASSERT_EQ(cells.count(), 1);
    EXPECT_EQ(cells.at(0).at(0).value<QModelIndex>(), grid.index(0, 0));
    EXPECT_EQ(cells.at(0).at(1).value<QModelIndex>(), grid.index(2, 1));
    EXPECT_EQ(cells.at(0).at(2).value<QList<int>>(), (QList<int>{Qt::DisplayRole, TGridModel::MutedRole}));
    ASSERT_EQ(headers.count(), 2);
    EXPECT_EQ(headers.at(0).at(0).value<Qt::Orientation>(), Qt::Horizontal);
    EXPECT_EQ(headers.at(0).at(1).toInt(), 1);
    EXPECT_EQ(headers.at(1).at(0).value<Qt::Orientation>(), Qt::Vertical);
    EXPECT_EQ(headers.at(1).at(1).toInt(), 1);
}

TEST_F(GridModelTest, aBatchTellsNoChangeOfRowsThatWentBeforeItEnded) {
    QSignalSpy cells(&grid, &QAbstractItemModel::dataChanged);
    {
        const TGridModel::TChangeBatch batch(grid);
        grid.SetCell(1, 2, QStringLiteral("gone"));
        grid.SetRowCount(2);
    }
    EXPECT_EQ(cells.count(), 0);
}

TEST_F(GridModelTest, tooltipsAreMadeWhenAskedForAndFollowTheirRows) {
    int made = 0;
    grid.SetToolTip(2, 2, [&made] {
        ++made;
        return QStringLiteral("figures");
    });
    grid.SetToolTip(1, 0, QStringLiteral("hint"));
    EXPECT_EQ(made, 0) << "setting a tooltip formats nothing";

    EXPECT_EQ(grid.data(grid.index(1, 1), Qt::ToolTipRole).toString(), QStringLiteral("figures"));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(grid.headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(),
              QStringLiteral("hint"));
    EXPECT_FALSE(grid.data(grid.index(1, 0), Qt::ToolTipRole).isValid()) << "no tooltip: no value";
    EXPECT_EQ(grid.data(grid.index(1, 1)).toString(), QStringLiteral("c2r2")) << "text unchanged";

    grid.SetRowCount(2);
    grid.SetRowCount(3);
    EXPECT_EQ(grid.ToolTip(2, 2), QString()) << "a row added again starts without";
    EXPECT_EQ(grid.ToolTip(1, 0), QStringLiteral("hint"));
    grid.SetToolTip(1, 0, QString());
    EXPECT_FALSE(grid.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
}

} // namespace
