// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/GridPass.h"

#include "common/DateText.h"
#include "calc/Valuation.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int Call = 0;
constexpr int Put = 1;
constexpr int Shanghai = 0;
constexpr int Shenzhen = 1;
const QString Untouched = QStringLiteral("untouched");

struct Warrant {
    int QZLX;
    int SFLX;
    double S, W, K, A;
};

// A store on a fresh list file and a grid of count + 1 rows whose every cell holds Untouched, so
// that a test sees each cell the pass writes and each it leaves alone.
class CalculateGridTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        store = std::make_unique<TLocalSetInfo>(dir.filePath(QString::fromLatin1(ListFileName)));
    }

    void Load(const std::vector<Warrant> &warrants) {
        store->Count = static_cast<int>(warrants.size());
        for (size_t i = 0; i < warrants.size(); ++i) {
            TStockInfo &stock = store->Stocks[i];
            stock.QZLX = warrants[i].QZLX;
            stock.SFLX = warrants[i].SFLX;
            stock.ZXGPJG = warrants[i].S;
            stock.ZXQZJG = warrants[i].W;
            stock.XQJG = warrants[i].K;
            stock.XQBL = warrants[i].A;
            // The opposite of what the pass must set.
            stock.PriceValid = !PricesValid(warrants[i].S, warrants[i].W, warrants[i].A);
        }
        grid.SetColCount(StockGridColumns);
        grid.SetRowCount(store->Count + 1);
        for (int row = 0; row <= store->Count; ++row)
            for (int col = 0; col < StockGridColumns; ++col)
                grid.SetCell(col, row, Untouched);
    }

    // Columns 0 and 2 to 13 of a row, as the pass writes them.
    QStringList Computed(int row) const {
        QStringList texts;
        for (int col : {0, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13})
            texts << grid.Cell(col, row);
        return texts;
    }

    QTemporaryDir dir;
    std::unique_ptr<TLocalSetInfo> store;
    TGridModel grid;
};

struct WorkedRow {
    Warrant warrant;
    // Columns 0, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13.
    std::vector<const char *> texts;
};

void PrintTo(const WorkedRow &r, std::ostream *os) {
    *os << (r.warrant.QZLX == Call ? "call" : "put") << " S " << r.warrant.S << " W "
        << r.warrant.W;
}

class WorkedRowTest : public CalculateGridTest, public testing::WithParamInterface<WorkedRow> {};

TEST_P(WorkedRowTest, writesEveryComputedColumnToTheCharacter) {
    Load({GetParam().warrant});
    EXPECT_FALSE(CalculateGrid(grid, store->Stocks, 1));
    QStringList expected;
    for (const char *text : GetParam().texts)
        expected << QString::fromUtf8(text);
    EXPECT_EQ(Computed(1), expected);
    EXPECT_TRUE(store->Stocks[0].PriceValid);
    for (int col : {1, 7, 14, 15})
        EXPECT_EQ(grid.Cell(col, 1), Untouched) << "column " << col;
    EXPECT_EQ(grid.Cell(0, 0), Untouched) << "the header row is left alone";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, WorkedRowTest,
    testing::Values(
        WorkedRow{{Call, Shanghai, 4.50, 0.750, 4.00, 0.5},
                  {"1", "0.750", "4.500", "37.47%", "1.031", "0.469", "0.500", "***", "-0.250",
                   "1200.00%", "5.56%", "***"}},
        // The lower limit comes out at -0.263 and shows as 0.000.
        WorkedRow{{Put, Shenzhen, 4.50, 0.300, 5.00, 1},
                  {"1", "0.300", "4.500", "187.67%", "0.863", "0.000", "0.500", "***", "0.200",
                   "1500.00%", "-4.44%", "***"}},
        // A call below its strike keeps its negative intrinsic value.
        WorkedRow{{Call, Shanghai, 5.00, 0.500, 6.00, 1},
                  {"1", "0.500", "5.000", "125.00%", "1.125", "0.000", "-1.000", "***", "-1.500",
                   "1000.00%", "30.00%", "***"}},
        WorkedRow{{Put, Shanghai, 8.00, 1.500, 9.00, 1},
                  {"1", "1.500", "8.000", "66.67%", "2.500", "0.500", "1.000", "***", "-0.500",
                   "533.33%", "6.25%", "***"}}));

TEST_F(CalculateGridTest, aZeroPriceMarksTheRowAndThePassGoesOn) {
    Load({{Call, Shanghai, 4.50, 0, 4.00, 1}, {Call, Shanghai, 4.50, 0.750, 4.00, 0.5}});
    EXPECT_TRUE(CalculateGrid(grid, store->Stocks, 2));
    EXPECT_FALSE(store->Stocks[0].PriceValid);
    EXPECT_EQ(Computed(1), QStringList({"1", "0.000", "4.500", "0.00%", "0.000", "0.000", "0.500",
                                        "***", "0.500", "***", "-11.11%", "***"}));
    EXPECT_TRUE(store->Stocks[1].PriceValid);
    EXPECT_EQ(grid.Cell(4, 2), QStringLiteral("37.47%"));
    EXPECT_EQ(grid.Cell(11, 2), QStringLiteral("1200.00%"));
}

TEST_F(CalculateGridTest, aZeroStockPriceHasNoPremium) {
    Load({{Put, Shenzhen, 0, 0.5, 5.00, 1}});
    EXPECT_TRUE(CalculateGrid(grid, store->Stocks, 1));
    EXPECT_EQ(Computed(1), QStringList({"1", "0.500", "0.000", "0.00%", "0.000", "0.000", "5.000",
                                        "***", "4.500", "0.00%", "***", "***"}));
}

TEST_F(CalculateGridTest, aNegativePriceFailsButEveryMeasureIsComputed) {
    Load({{Call, Shanghai, 4.50, -0.5, 4.00, 1}});
    EXPECT_TRUE(CalculateGrid(grid, store->Stocks, 1));
    EXPECT_FALSE(store->Stocks[0].PriceValid);
    EXPECT_EQ(Computed(1), QStringList({"1", "-0.500", "4.500", "0.00%", "0.000", "0.000", "0.500",
                                        "***", "1.000", "-900.00%", "-22.22%", "***"}));
}

TEST_F(CalculateGridTest, aCorrectedRowLosesItsRedMarkOnTheNextPass) {
    Load({{Call, Shanghai, 4.50, 0, 4.00, 1}});
    EXPECT_TRUE(CalculateGrid(grid, store->Stocks, 1));
    store->Stocks[0].ZXQZJG = 0.75;
    EXPECT_FALSE(CalculateGrid(grid, store->Stocks, 1));
    EXPECT_TRUE(store->Stocks[0].PriceValid);
}

TEST_F(CalculateGridTest, theIndexColumnIsRepaintedEvenWhenItsTextStays) {
    Load({{Call, Shanghai, 4.50, 0.75, 4.00, 1}, {Call, Shanghai, 4.50, 0.75, 4.00, 1}});
    CalculateGrid(grid, store->Stocks, 2);
    store->Stocks[1].ZXQZJG = 0;
    QSignalSpy headers(&grid, &QAbstractItemModel::headerDataChanged);
    CalculateGrid(grid, store->Stocks, 2);
    bool secondRowRepainted = false;
    for (const QList<QVariant> &signal : headers) {
        if (signal.at(0).value<Qt::Orientation>() == Qt::Vertical && signal.at(1).toInt() <= 1 &&
            signal.at(2).toInt() >= 1)
            secondRowRepainted = true;
    }
    EXPECT_TRUE(secondRowRepainted);
}

TEST_F(CalculateGridTest, anEmptyListWritesNothing) {
    Load({});
    QSignalSpy cells(&grid, &QAbstractItemModel::dataChanged);
    QSignalSpy headers(&grid, &QAbstractItemModel::headerDataChanged);
    EXPECT_FALSE(CalculateGrid(grid, store->Stocks, 0));
    EXPECT_FALSE(CalculateGrid(grid, store->Stocks, -1));
    EXPECT_EQ(grid.Cell(0, 0), Untouched);
    EXPECT_EQ(cells.count(), 0);
    EXPECT_EQ(headers.count(), 0);
}

TEST_F(CalculateGridTest, aCountBeyondTheGridStopsAtItsLastRow) {
    Load({{Call, Shanghai, 4.50, 0.75, 4.00, 1}});
    EXPECT_FALSE(CalculateGrid(grid, store->Stocks, MaxStocks + 1));
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Cell(0, 1), QStringLiteral("1"));
}

TEST_F(CalculateGridTest, theModelFillsTimeValueAndImpliedVolatilityAndNothingElse) {
    const Warrant row{Call, Shanghai, 4.50, 0.750, 4.00, 0.5};
    Load({row});
    CalculateGrid(grid, store->Stocks, 1);
    const QStringList off = Computed(1);
    const QDate today(2026, 12, 17);
    store->Stocks[0].JGBDL = 0.2936;
    store->Stocks[0].XQRQ = ToDateTime(QDateTime(today.addDays(200), QTime(0, 0)));

    CalculateGrid(grid, store->Stocks, 1, TValuationInputs{today, 0.018});

    const TWarrantValuation expected = ValueWarrant(store->Stocks[0], {today, 0.018});
    QStringList on = off;
    on[7] = expected.TimeValue();          // column 9
    on[11] = expected.ImpliedVolatility(); // column 13
    EXPECT_EQ(Computed(1), on);
    EXPECT_NE(expected.TimeValue(), QStringLiteral("***"));
    EXPECT_NE(expected.ImpliedVolatility(), QStringLiteral("***"));
    EXPECT_EQ(grid.ToolTip(9, 1), expected.ToolTip());
    EXPECT_EQ(grid.ToolTip(13, 1), expected.ToolTip());
    EXPECT_EQ(grid.data(grid.index(0, 12), Qt::ToolTipRole).toString(), expected.ToolTip());
    for (int col : {0, 2, 3, 4, 5, 6, 8, 10, 11, 12})
        EXPECT_EQ(grid.ToolTip(col, 1), QString()) << "column " << col;

    // Off again: every cell as before, and no tooltip left over.
    CalculateGrid(grid, store->Stocks, 1);
    EXPECT_EQ(Computed(1), off);
    EXPECT_EQ(grid.ToolTip(9, 1), QString());
    EXPECT_FALSE(grid.data(grid.index(0, 12), Qt::ToolTipRole).isValid());
}


// ETF option rows: limits from the contract's previous settlement and the fund's previous close
// (the bases) where the row has them, the price columns where it has none; prices with the
// options' four decimals.
struct OptionRow {
    const char *name;
    int QZLX;
    const char *fund;
    double W, S, K;
    std::optional<double> HYQJSJ, BDQSPJ;
    // Columns 0, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13.
    std::vector<const char *> texts;
};

void PrintTo(const OptionRow &r, std::ostream *os) { *os << r.name; }

class OptionRowTest : public CalculateGridTest, public testing::WithParamInterface<OptionRow> {};

TEST_P(OptionRowTest, takesTheOptionRuleAndShowsFourDecimals) {
    const OptionRow &row = GetParam();
    Load({{row.QZLX, 2, row.S, row.W, row.K, 1}});
    TStockInfo &stock = store->Stocks[0];
    stock.GPCode = QString::fromLatin1(row.fund);
    stock.HYQJSJ = row.HYQJSJ;
    stock.BDQSPJ = row.BDQSPJ;
    EXPECT_FALSE(CalculateGrid(grid, store->Stocks, 1, std::nullopt, {{QStringLiteral("159915"), 0.2}}));
    QStringList expected;
    for (const char *text : row.texts)
        expected << QString::fromUtf8(text);
    EXPECT_EQ(Computed(1), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, OptionRowTest,
    testing::Values(
        // Limits 0.3100 +- 0.269 (U 2.690); the measures from the last prices 0.34 and 2.72.
        OptionRow{"basesDifferFromLastPrices", 0, "510050", 0.34, 2.72, 2.5, 0.31, 2.69,
                  {"1", "0.3400", "2.7200", "86.77%", "0.5790", "0.0410", "0.2200", "***", "-0.1200",
                   "800.00%", "4.41%", "***"}},
        // No bases: S is the last price 0.34, U the fund's 2.72.
        OptionRow{"noBasesReadsThePriceColumns", 0, "510050", 0.34, 2.72, 2.5, {}, {},
                  {"1", "0.3400", "2.7200", "80.00%", "0.6120", "0.0680", "0.2200", "***", "-0.1200",
                   "800.00%", "4.41%", "***"}},
        // p 20 % from the settings for 159915: rise min(2K - U, U) x 0.2 = 0.4; the lower limit
        // floored at the tick.
        OptionRow{"overriddenParameterAndFlooredLowerLimit", 1, "159915", 0.16, 2.05, 2.1, 0.15, 2.0,
                  {"1", "0.1600", "2.0500", "266.67%", "0.5500", "0.0001", "0.0500", "***", "-0.1100",
                   "1281.25%", "5.37%", "***"}}),
    [](const testing::TestParamInfo<OptionRow> &info) { return std::string(info.param.name); });

} // namespace
