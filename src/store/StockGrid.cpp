// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/StockGrid.h"

#include "common/InstrumentKind.h"

namespace {

constexpr const char *HeaderTexts[StockGridColumns] = {
    "",         "权证名称", "权证昨收", "正股昨收", "最大涨幅", "今日最高",
    "今日跌幅", "行权价格", "内在价值", "时间价值", "价值偏离", "杠杆比例",
    "溢价比例", "隐含波动率", "正股信息", "计算方法",
};

} // namespace

void FillStockGrid(TGridModel &grid, const TLocalSetInfo &store, int count) {
    grid.SetColCount(StockGridColumns);
    grid.SetRowCount(count + 1);
    for (int col = 0; col < StockGridColumns; ++col)
        grid.SetCell(col, 0, QString::fromUtf8(HeaderTexts[col]));
    for (int row = 1; row <= count; ++row) {
        const TStockInfo &stock = store.Stocks[row - 1];
        grid.SetCell(0, row, QString::number(row));
        grid.SetCell(1, row, stock.QZCode + u'-' + stock.QZName);
        grid.SetCell(2, row, FormatRowPrice(stock.ZXQZJG, stock.SFLX));
        grid.SetCell(3, row, FormatRowPrice(stock.ZXGPJG, stock.SFLX));
        grid.SetCell(7, row, FormatRowPrice(stock.XQJG, stock.SFLX));
        grid.SetCell(14, row, stock.GPCode + QStringLiteral("---") + stock.GPName);
        grid.SetCell(15, row, QString::fromUtf8(KindOf(stock.SFLX).Name));
    }
}
