// SPDX-License-Identifier: GPL-3.0-or-later
// The Greeks the option model gives a row: per warrant (× A), at the valuation date, the rate
// and the row's volatility; and the tooltip's lines of them with their units.

#include "calc/WarrantGreeks.h"
#include "calc/WarrantValuation.h"
#include "common/DateText.h"

#include <QDate>
#include <QDateTime>

#include <gtest/gtest.h>

namespace {

const QDate ValuationDay(2026, 12, 1);

// The option test's worked call (S 2.95, K 3.00, 35 days, r 1.5 %, sigma 20 %) as a row of ratio A.
TStockInfo WorkedCall(double A, double sigma = 0.20) {
    TStockInfo stock;
    stock.QZLX = 0;
    stock.ZXGPJG = 2.95;
    stock.ZXQZJG = 0.05 * A;
    stock.XQJG = 3.00;
    stock.XQBL = A;
    stock.JGBDL = sigma;
    stock.XQRQ = ToDateTime(QDateTime(ValuationDay.addDays(35), QTime(0, 0)));
    return stock;
}

TWarrantValuation Valued(const TStockInfo &stock) { return ValueWarrant(stock, TValuationInputs{ValuationDay, 0.015}); }

struct GreeksRow {
    const char *name;
    double A;
    const char *toolTip; // GreeksToolTip of the pass's figures
};

void PrintTo(const GreeksRow &row, std::ostream *os) { *os << row.name; }

class WarrantGreeksTest : public testing::TestWithParam<GreeksRow> {};

TEST_P(WarrantGreeksTest, areTheModelsPerShareTimesTheRatioWithTheirUnits) {
    const GreeksRow &row = GetParam();
    const TWarrantValuation valuation = Valued(WorkedCall(row.A));
    ASSERT_TRUE(valuation.Priced);
    const TOptionGreeks computed = valuation.Greeks();
    const TOptionGreeks *greeks = &computed;
    // The worked values per share, to six digits.
    EXPECT_NEAR(greeks->Delta, 0.414031 * row.A, 5e-6 * row.A);
    EXPECT_NEAR(greeks->Gamma, 2.13269 * row.A, 2e-5 * row.A);
    EXPECT_NEAR(greeks->Vega, 0.00355940 * row.A, 5e-8 * row.A);
    EXPECT_NEAR(greeks->Theta, -0.00106499 * row.A, 1e-8 * row.A);
    EXPECT_NEAR(greeks->Rho, 0.00112052 * row.A, 1e-8 * row.A);
    EXPECT_EQ(GreeksToolTip(*greeks), QString::fromUtf8(row.toolTip));
    EXPECT_TRUE(valuation.ToolTip().endsWith(u'\n' + QString::fromUtf8(row.toolTip))) << valuation.ToolTip().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Ratios, WarrantGreeksTest,
    testing::Values(GreeksRow{"OneShare", 1,
                              "每份（× 行权比例）的敏感度：\n"
                              "Delta：0.4140（正股每涨 1 元）\n"
                              "Gamma：2.1327（正股每涨 1 元 Delta 的变化）\n"
                              "Vega：0.003559（波动率每升 1 个百分点）\n"
                              "Theta：-0.001065（每过 1 个日历日）\n"
                              "Rho：0.001121（利率每升 1 个百分点）"},
                    // A Hong Kong warrant of entitlement ratio 10: A = 0.1 share per warrant.
                    GreeksRow{"TenthOfAShare", 0.1,
                              "每份（× 行权比例）的敏感度：\n"
                              "Delta：0.04140（正股每涨 1 元）\n"
                              "Gamma：0.2133（正股每涨 1 元 Delta 的变化）\n"
                              "Vega：0.0003559（波动率每升 1 个百分点）\n"
                              "Theta：-0.0001065（每过 1 个日历日）\n"
                              "Rho：0.0001121（利率每升 1 个百分点）"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(WarrantGreeksRowTest, aRowWithoutAModelPriceShowsNone) {
    EXPECT_FALSE(Valued(WorkedCall(1, 0)).ToolTip().contains(QStringLiteral("敏感度"))); // a volatility of 0
    TStockInfo expired = WorkedCall(1);
    expired.XQRQ = ToDateTime(QDateTime(ValuationDay, QTime(0, 0)));
    EXPECT_FALSE(Valued(expired).ToolTip().contains(QStringLiteral("敏感度")));
}

} // namespace
