// SPDX-License-Identifier: GPL-3.0-or-later
// The grid's marks of callable bull/bear contracts as the window draws them: a contract within
// the warning setting of its call level in the warning colour, a called one muted grey with its
// mark in the name's tooltip, one far from it as any row.

#include "app/MutedCellDelegate.h"
#include "common/InstrumentKind.h"
#include "grid/GridPass.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTableView>

namespace {

TStockInfo Bull(double S, double callLevel) {
    TStockInfo stock;
    stock.QZCode = QStringLiteral("58123");
    stock.QZName = QStringLiteral("腾讯法兴六甲牛R");
    stock.SFLX = HongKongCbbcRule;
    stock.QZLX = 0;
    stock.ZXGPJG = S;
    stock.ZXQZJG = 0.74;
    stock.XQJG = 500;
    stock.XQBL = 0.01;
    stock.SHJ = callLevel;
    stock.NRLB = QStringLiteral("R");
    return stock;
}

// The text pixels of grid cell (col, row): the colour farthest from the white background.
QColor InkOf(QTableView &view, int col, int row) {
    const QImage image = view.viewport()->grab().toImage();
    const QRect cell = view.visualRect(view.model()->index(row - 1, col - 1)).adjusted(2, 2, -2, -2);
    QColor ink = Qt::white;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            if (image.pixelColor(x, y).lightness() < ink.lightness())
                ink = image.pixelColor(x, y);
    return ink;
}

TEST(CallLevelMarksTest, shouldDrawANearContractInTheWarningColourAndACalledOneMuted) {
    TStockTable stocks;
    stocks[0] = Bull(560, 510); // 8.93 % from its call level
    stocks[1] = Bull(520, 510); // 1.92 %
    stocks[2] = Bull(505, 510); // called
    TGridModel grid;
    grid.SetColCount(StockGridColumns);
    grid.SetRowCount(4);
    CalculateGrid(grid, stocks, 3);
    QTableView view;
    view.setModel(&grid);
    view.setItemDelegate(new TMutedCellDelegate(&view, 2));
    view.resize(1200, 300);
    view.show();

    EXPECT_LT(InkOf(view, 8, 1).lightness(), 60) << "far from its call level: black";
    const QColor near = InkOf(view, 8, 2);
    EXPECT_GT(near.red(), near.blue() + 60) << "the warning colour, " << near.name().toStdString();
    const QColor called = InkOf(view, 8, 3);
    EXPECT_GT(called.lightness(), 100) << "muted grey, " << called.name().toStdString();
    EXPECT_LT(std::abs(called.red() - called.blue()), 20) << called.name().toStdString();

    const auto toolTip = [&grid](int col, int row) {
        return grid.data(grid.index(row - 1, col - 1), Qt::ToolTipRole).toString();
    };
    EXPECT_EQ(toolTip(1, 2), QStringLiteral("距收回价 1.92%"));
    EXPECT_EQ(toolTip(4, 3), QStringLiteral("已收回（强制收回事件）\n距收回价 -0.99%"));
    EXPECT_EQ(grid.Cell(2, 3), QStringLiteral("0.740")) << "its last price unchanged";
}

TEST(CallLevelMarksTest, shouldLeaveAWarrantsRowAsItWas) {
    TStockTable stocks;
    stocks[0] = Bull(505, 510);
    stocks[0].SFLX = HongKongRule; // a warrant, whatever SHJ it holds
    TGridModel grid;
    grid.SetColCount(StockGridColumns);
    grid.SetRowCount(2);
    CalculateGrid(grid, stocks, 1);
    EXPECT_FALSE(grid.data(grid.index(0, 0), TGridModel::CallDistanceRole).isValid());
    EXPECT_FALSE(grid.data(grid.index(0, 0), TGridModel::CalledRole).toBool());
    EXPECT_EQ(grid.ToolTip(1, 1), QString());
}

} // namespace
