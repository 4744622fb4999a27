// SPDX-License-Identifier: GPL-3.0-or-later
// Rows of Hong Kong's callable bull/bear contracts (SFLX 4) through the calculation pass and the
// grid: no daily limits, the measures per warrant, no option model, and the distance to the call
// level with the called state. The made-up rows are the exchange list's of 15 January 2026.

#include "grid/GridPass.h"

#include "calc/CallLevel.h"
#include "common/InstrumentKind.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct CbbcRow {
    const char *name;
    int QZLX; // 0 bull, 1 bear
    double S, W, K, entitlementRatio, callLevel;
    const char *category;
    QStringList columns; // 4 to 6 and 8 to 12: rise, upper, lower, intrinsic, time value, deviation, leverage, premium
    const char *toolTip;      // of the name and of columns 4 to 6
    TResidualValue residual;
};

class CbbcRowTest : public testing::TestWithParam<CbbcRow> {
protected:
    static TStockInfo Row(const CbbcRow &row) {
        TStockInfo stock;
        stock.QZCode = QStringLiteral("58123");
        stock.QZName = QStringLiteral("SG#TENCTRC2606A");
        stock.SFLX = HongKongCbbcRule;
        stock.QZLX = row.QZLX;
        stock.ZXGPJG = row.S;
        stock.ZXQZJG = row.W;
        stock.XQJG = row.K;
        stock.XQBL = 1 / row.entitlementRatio;
        stock.SHJ = row.callLevel;
        stock.NRLB = QString::fromLatin1(row.category);
        stock.XQRQ = 46202; // 2026-06-29
        stock.JGBDL = 0.3;
        return stock;
    }
};

TEST_P(CbbcRowTest, shouldShowTheMeasuresPerContractAndTheDistanceToTheCallLevel) {
    const CbbcRow &row = GetParam();
    TStockTable stocks;
    stocks[0] = Row(row);
    TGridModel grid;
    grid.SetColCount(StockGridColumns);
    grid.SetRowCount(2);

    CalculateGrid(grid, stocks, 1, TValuationInputs{QDate(2026, 1, 15), 0.03});

    QStringList columns;
    for (const int col : {4, 5, 6, 8, 9, 10, 11, 12})
        columns << grid.Cell(col, 1);
    EXPECT_EQ(columns, row.columns);
    EXPECT_EQ(grid.Cell(13, 1), QStringLiteral("***"));
    EXPECT_EQ(grid.ToolTip(13, 1), QStringLiteral("牛熊证不按期权模型估值"));
    for (const int col : {1, 4, 5, 6})
        EXPECT_EQ(grid.ToolTip(col, 1), QString::fromUtf8(row.toolTip)) << "column " << col;
    EXPECT_EQ(CallLevelState(stocks[0]).Residual, row.residual);
}

INSTANTIATE_TEST_SUITE_P(
    Contracts, CbbcRowTest,
    ::testing::Values(
        // Intrinsic (560 - 500) / 100; leverage 560 / (0.74 x 100); premium (74 - 60) / 560.
        CbbcRow{"BullR", 0, 560, 0.74, 500, 100, 510, "R",
                {"—", "—", "—", "0.600", "***", "-0.140", "756.76%", "2.50%"}, "距收回价 8.93%",
                TResidualValue::NotCalled},
        // Category N: the call level is the strike; a bear's distance (21800 - 20400) / 20400.
        CbbcRow{"BearN", 1, 20400, 0.148, 21800, 10000, 21800, "N",
                {"—", "—", "—", "0.140", "***", "-0.008", "1378.38%", "0.39%"}, "距收回价 6.86%",
                TResidualValue::NotCalled},
        // 1.96 % from its call level: inside the 2 % warning.
        CbbcRow{"BullRNearItsCallLevel", 0, 20400, 0.052, 19900, 10000, 20000, "R",
                {"—", "—", "—", "0.050", "***", "-0.002", "3923.08%", "0.10%"}, "距收回价 1.96%",
                TResidualValue::NotCalled},
        // The underlying at the call level: called, an N contract worth nothing.
        CbbcRow{"BullNAtItsCallLevel", 0, 510, 0.1, 510, 100, 510, "N",
                {"—", "—", "—", "0.000", "***", "-0.100", "5100.00%", "1.96%"},
                "已收回（强制收回事件）\n距收回价 0.00%", TResidualValue::None},
        // A bear whose underlying passed its call level: an R contract's residual not yet fixed.
        CbbcRow{"BearRBeyondItsCallLevel", 1, 22000, 0.02, 22000, 10000, 21800, "R",
                {"—", "—", "—", "0.000", "***", "-0.020", "11000.00%", "0.91%"},
                "已收回（强制收回事件）\n距收回价 -0.91%", TResidualValue::NotYetFixed}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CallLevelStateTest, shouldGiveNoDistanceWithoutACallLevelOrAPrice) {
    TStockInfo warrant;
    warrant.SFLX = HongKongRule;
    warrant.ZXGPJG = 400;
    warrant.SHJ = 390; // kept on a warrant's row by hand: no call level for its kind
    EXPECT_FALSE(CallLevelState(warrant).Distance);
    TStockInfo contract = warrant;
    contract.SFLX = HongKongCbbcRule;
    contract.SHJ.reset();
    EXPECT_FALSE(CallLevelState(contract).Distance);
    contract.SHJ = 390;
    contract.ZXGPJG = 0;
    EXPECT_FALSE(CallLevelState(contract).Distance);
    EXPECT_FALSE(CallLevelState(contract).Called);
}

struct NearRow {
    const char *name;
    std::optional<double> distance;
    bool called;
    bool near;
};

class NearCallLevelTest : public testing::TestWithParam<NearRow> {};

TEST_P(NearCallLevelTest, shouldWarnWithinTheSettingOnlyBeforeTheCall) {
    TCallLevelState state;
    state.Distance = GetParam().distance;
    state.Called = GetParam().called;
    EXPECT_EQ(NearCallLevel(state, 0.02), GetParam().near);
}

INSTANTIATE_TEST_SUITE_P(Distances, NearCallLevelTest,
                         ::testing::Values(NearRow{"Inside", 0.0196, false, true}, NearRow{"AtTheSetting", 0.02, false, true},
                                           NearRow{"Beyond", 0.0893, false, false},
                                           NearRow{"Called", -0.01, true, false},
                                           NearRow{"NoDistance", std::nullopt, false, false}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
