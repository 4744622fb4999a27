// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/GridPass.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

namespace {

using StockGridTest = StoreFixture;

QStringList RowTexts(const TGridModel &grid, int row) {
    QStringList texts;
    for (int col = 0; col < grid.ColCount(); ++col)
        texts << grid.Cell(col, row);
    return texts;
}

TEST_F(StockGridTest, shouldFillTheHeaderRowAndTheStaticColumns) {
    const auto store = LoadedStore();
    TGridModel grid;

    FillStockGrid(grid, *store, store->Count);

    EXPECT_EQ(grid.ColCount(), 16);
    EXPECT_EQ(grid.RowCount(), 16);
    EXPECT_EQ(RowTexts(grid, 0),
              QString(",权证名称,权证昨收,正股昨收,最大涨幅,今日最高,今日跌幅,行权价格,内在价值,"
                      "时间价值,价值偏离,杠杆比例,溢价比例,隐含波动率,正股信息,计算方法")
                  .split(u','));
    EXPECT_EQ(RowTexts(grid, 1), QString("1|580000-宝钢JTB1|0.000|0.000||||4.500||||||"
                                         "|600019---Ｇ宝钢|上交所")
                                     .split(u'|'));
    EXPECT_EQ(grid.Cell(15, 10), "深交所");
    EXPECT_EQ(grid.Cell(1, 6), "580996-沪场JTP1");
    EXPECT_EQ(grid.Cell(7, 6), "13.600");
}

TEST_F(StockGridTest, shouldShowThePricesAndTheRuleOfEachRecord) {
    auto store = LoadedStore();
    TStockInfo &stock = store->Stocks[0];
    stock.QZName.clear();
    stock.GPName.clear();
    stock.ZXQZJG = 3.5;
    stock.ZXGPJG = 2.0625;
    stock.XQJG = -0.0004;
    stock.SFLX = 7;
    TGridModel grid;

    FillStockGrid(grid, *store, 1);

    EXPECT_EQ(RowTexts(grid, 1),
              QString("1|580000-|3.500|2.063||||0.000|||||||600019---|深交所").split(u'|'));
}

TEST_F(StockGridTest, shouldShowAnOptionRowWithFourDecimalsAndItsRule) {
    auto store = LoadedStore();
    TStockInfo &stock = store->Stocks[0];
    stock.ZXQZJG = 0.03456;
    stock.ZXGPJG = 2.7;
    stock.XQJG = 2.45;
    stock.SFLX = 2;
    TGridModel grid;

    FillStockGrid(grid, *store, 1);

    EXPECT_EQ(RowTexts(grid, 1),
              QString("1|580000-宝钢JTB1|0.0346|2.7000||||2.4500|||||||600019---Ｇ宝钢|ETF期权").split(u'|'));
}

TEST_F(StockGridTest, shouldKeepTheComputedColumnsAndFollowTheCount) {
    const auto store = LoadedStore();
    TGridModel grid;
    FillStockGrid(grid, *store, 3);
    for (int col : {4, 5, 6, 8, 9, 10, 11, 12, 13})
        grid.SetCell(col, 2, QStringLiteral("c%1").arg(col));
    grid.SetCell(2, 2, QStringLiteral("old"));

    FillStockGrid(grid, *store, 2);

    EXPECT_EQ(grid.RowCount(), 3);
    for (int col : {4, 5, 6, 8, 9, 10, 11, 12, 13})
        EXPECT_EQ(grid.Cell(col, 2), QStringLiteral("c%1").arg(col));
    EXPECT_EQ(grid.Cell(2, 2), "0.000");

    FillStockGrid(grid, *store, 0);
    EXPECT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(grid.Cell(1, 0), "权证名称");
}

TEST_F(StockGridTest, shouldHold61RowsForSixtyWarrants) {
    WriteGbFile(m_path, WithAttribute(DefaultText(), QStringLiteral("PubInfo"),
                                      QStringLiteral("StockCount"), QStringLiteral("60")));
    const auto store = LoadedStore();
    TGridModel grid;
    FillStockGrid(grid, *store, store->Count);
    EXPECT_EQ(grid.RowCount(), 61);
    EXPECT_EQ(grid.Cell(0, 60), "60");
    EXPECT_EQ(grid.Cell(1, 60), "-");
}

} // namespace
