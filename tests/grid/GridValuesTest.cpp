// SPDX-License-Identifier: GPL-3.0-or-later
// The typed values the grid keeps beside its texts: after the store's fill, a refresh's price and
// a calculation pass, the numbers read back by column are the ones the texts were made from.
#include "grid/GridFormat.h"
#include "grid/GridPass.h"

#include "common/DateText.h"
#include "common/InstrumentKind.h"

#include <gtest/gtest.h>

#include <memory>
#include <variant>

namespace {

using enum TGridColumn;

constexpr TGridColumn PriceColumns[] = {WarrantClose, StockClose, Upper, Lower, Intrinsic,
                                        TimeValue, Deviation};
constexpr TGridColumn PercentColumns[] = {Rise, Leverage, Premium, ImpliedVolatility};

TStockInfo Warrant(qint32 rule, int QZLX, double S, double W, double K, double A) {
    TStockInfo stock;
    stock.QZCode = QStringLiteral("580000");
    stock.GPCode = QStringLiteral("600019");
    stock.SFLX = rule;
    stock.QZLX = QZLX;
    stock.ZXGPJG = S;
    stock.ZXQZJG = W;
    stock.XQJG = K;
    stock.XQBL = A;
    stock.JGBDL = 0.3;
    stock.XQRQ = ToDateTime(QDateTime(QDate(2006, 8, 1), QTime(0, 0)));
    return stock;
}

// Rows 1..n of a 16-column grid filled from `stocks` as the store's fill does, then calculated.
class GridValuesTest : public testing::Test {
protected:
    void Show(std::initializer_list<TStockInfo> rows,
              const std::optional<TValuationInputs> &model = std::nullopt) {
        count = int(rows.size());
        std::copy(rows.begin(), rows.end(), stocks->begin());
        grid.SetColCount(StockGridColumns);
        grid.SetRowCount(count + 1);
        for (int row = 1; row <= count; ++row)
            grid.ShowRecord(row, StockGridRecord((*stocks)[row - 1]));
        CalculateGrid(grid, *stocks, count, model);
    }

    // Every computed cell's text is its figure written by the formatter.
    void ExpectTextsMatchFigures(int row) const {
        const qint32 rule = (*stocks)[row - 1].SFLX;
        for (const TGridColumn col : PriceColumns)
            EXPECT_EQ(RowFigureText(*grid.Figure(col, row), TFigureKind::Price, rule), grid.Cell(col, row))
                << "column " << ColumnIndex(col);
        for (const TGridColumn col : PercentColumns)
            EXPECT_EQ(RowFigureText(*grid.Figure(col, row), TFigureKind::Percent, rule), grid.Cell(col, row))
                << "column " << ColumnIndex(col);
    }

    std::unique_ptr<TStockTable> stocks = std::make_unique<TStockTable>();
    int count = 0;
    TGridModel grid;
};

TEST_F(GridValuesTest, aPassKeepsTheNumbersItsTextsShow) {
    Show({Warrant(ShanghaiRule, 0, 4.50, 0.750, 4.00, 0.5)});
    EXPECT_EQ(grid.Number(WarrantClose, 1), 0.75);
    EXPECT_EQ(grid.Number(StockClose, 1), 4.5);
    EXPECT_EQ(grid.Number(Strike, 1), 4.0);
    EXPECT_EQ(grid.Number(Intrinsic, 1), 0.5);
    EXPECT_EQ(grid.Number(Deviation, 1), -0.25);
    EXPECT_DOUBLE_EQ(*grid.Number(Leverage, 1), 1200);
    EXPECT_DOUBLE_EQ(*grid.Number(Premium, 1), 0.25 / 4.5 * 100);
    EXPECT_NEAR(*grid.Number(Rise, 1), 37.47, 0.005);
    EXPECT_GT(*grid.Number(Upper, 1), 0.75);
    EXPECT_TRUE(grid.RowValues(1)->Calculation->PriceValid);
    ExpectTextsMatchFigures(1);
}

TEST_F(GridValuesTest, aCellWithoutANumberKeepsItsReason) {
    Show({Warrant(HongKongRule, 0, 300, 0.2, 350, 0.01), Warrant(ShanghaiRule, 0, 4.5, 0, 4, 1)});
    for (const TGridColumn col : {Rise, Upper, Lower}) {
        EXPECT_EQ(grid.Figure(col, 1), TFigure(TNoFigure::NoDailyLimit)) << ColumnIndex(col);
        EXPECT_EQ(grid.Number(col, 1), std::nullopt) << ColumnIndex(col);
    }
    EXPECT_EQ(grid.Figure(TimeValue, 1), TFigure(TNoFigure::NoValue)) << "the model is off";
    EXPECT_EQ(grid.Figure(Leverage, 2), TFigure(TNoFigure::NoValue)) << "the warrant has no price";
    EXPECT_EQ(grid.Number(Rise, 2), 0.0) << "failed prices have limits of 0";
    EXPECT_FALSE(grid.RowValues(2)->Calculation->PriceValid);
    ExpectTextsMatchFigures(1);
    ExpectTextsMatchFigures(2);
}

TEST_F(GridValuesTest, theModelsFiguresAreNumbersToo) {
    Show({Warrant(ShanghaiRule, 0, 4.50, 0.750, 4.00, 1), Warrant(ShanghaiRule, 0, 4.50, 5, 4.00, 1)},
         TValuationInputs{QDate(2005, 8, 1), 0.018});
    EXPECT_GT(*grid.Number(TimeValue, 1), 0);
    EXPECT_GT(*grid.Number(ImpliedVolatility, 1), 0) << "a volatility in percent";
    EXPECT_EQ(grid.Figure(ImpliedVolatility, 2), TFigure(TNoFigure::NoSolution))
        << "a call dearer than its stock";
    EXPECT_FALSE(grid.ToolTip(TimeValue, 1).isEmpty());
    ExpectTextsMatchFigures(1);
    ExpectTextsMatchFigures(2);
}

TEST_F(GridValuesTest, aRefreshedPriceReplacesTheRecordsNumber) {
    Show({Warrant(EtfOptionRule, 0, 2.154, 0.04, 2.2, 1)});
    grid.ShowPrice(WarrantClose, 1, 0.0398, EtfOptionRule);
    EXPECT_EQ(grid.Number(WarrantClose, 1), 0.0398);
    EXPECT_EQ(grid.Cell(WarrantClose, 1), QStringLiteral("0.0398"));
    EXPECT_EQ(grid.Number(StockClose, 1), 2.154);
}

TEST_F(GridValuesTest, textColumnsAndCellsOutsideHaveNoFigure) {
    Show({Warrant(ShanghaiRule, 0, 4.50, 0.750, 4.00, 0.5)});
    for (const TGridColumn col : {Index, WarrantName, StockInfo, Method})
        EXPECT_EQ(grid.Figure(col, 1), std::nullopt) << ColumnIndex(col);
    EXPECT_EQ(grid.Figure(Intrinsic, 0), std::nullopt) << "the header row";
    EXPECT_EQ(grid.Figure(Intrinsic, 2), std::nullopt) << "beyond the last row";
    EXPECT_EQ(grid.RowValues(2), nullptr);
}

TEST_F(GridValuesTest, aRowWrittenOnlyAsTextHasNoFigures) {
    grid.SetColCount(StockGridColumns);
    grid.SetRowCount(2);
    grid.SetCell(Intrinsic, 1, QStringLiteral("0.500"));
    EXPECT_EQ(grid.Figure(Intrinsic, 1), std::nullopt);
    EXPECT_EQ(grid.Figure(WarrantClose, 1), std::nullopt);
}

} // namespace
