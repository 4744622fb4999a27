// SPDX-License-Identifier: GPL-3.0-or-later
// The P&L chart of the positions on one underlying: three strategies at known points.

#include "calc/OptionModel.h"
#include "calc/PnlChart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

const QDate Valuation(2026, 3, 18);
const QDate Expiry(2026, 4, 22);
const TValuationInputs Model{Valuation, 0.015};

struct Leg {
    bool call;
    double K;
    qint64 quantity;
    double cost;
    QDate exercise = Expiry;
};

TStockTable Legs(const std::vector<Leg> &legs) {
    TStockTable stocks;
    for (size_t i = 0; i < legs.size(); ++i) {
        TStockInfo &s = stocks[i];
        s.QZCode = QStringLiteral("1001%1").arg(i);
        s.QZName = QStringLiteral("50ETF期权");
        s.GPCode = QStringLiteral("510050");
        s.GPName = QStringLiteral("50ETF");
        s.SFLX = 2;
        s.QZLX = legs[i].call ? 0 : 1;
        s.XQJG = legs[i].K;
        s.XQBL = 1;
        s.XQRQ = double(QDate(1899, 12, 30).daysTo(legs[i].exercise));
        s.JGBDL = 0.2;
        s.CCSL = legs[i].quantity;
        s.CBJ = legs[i].cost;
        s.ZXQZJG = legs[i].cost;
        s.ZXGPJG = 2.950;
    }
    return stocks;
}

struct Strategy {
    const char *name;
    std::vector<Leg> legs;
    std::vector<QPointF> atExpiry; // (x, P&L in 元)
    std::vector<double> breakEvens;
    double cost;
};

void PrintTo(const Strategy &s, std::ostream *os) { *os << s.name; }

const Strategy Strategies[] = {
    {"bull call spread",
     {{true, 3.0, 1, 0.08}, {true, 3.2, -1, 0.02}},
     {{2.8, -600}, {3.0, -600}, {3.1, 400}, {3.2, 1400}, {3.5, 1400}},
     {3.06},
     600},
    {"long straddle",
     {{true, 3.0, 1, 0.10}, {false, 3.0, 1, 0.09}},
     {{2.7, 1100}, {3.0, -1900}, {3.3, 1100}},
     {2.81, 3.19},
     1900},
    {"short put", {{false, 3.0, -1, 0.05}}, {{2.8, -1500}, {2.95, 0}, {3.0, 500}, {3.4, 500}}, {2.95}, -500},
};

class PnlChartTest : public testing::TestWithParam<Strategy> {};

TEST_P(PnlChartTest, expiryCurveAndBreakEvensAtKnownPoints) {
    const Strategy &s = GetParam();
    const TPnlChart chart = PnlChart(Legs(s.legs), int(s.legs.size()), QStringLiteral("510050"), Model);
    ASSERT_TRUE(chart.Reason.isEmpty()) << chart.Reason.toStdString();
    EXPECT_EQ(chart.FirstExpiry, Expiry);
    EXPECT_NEAR(chart.Cost, s.cost, 1e-9);
    EXPECT_TRUE(chart.Title.contains(QStringLiteral("成本 %1").arg(s.cost, 0, 'f', 2)));
    for (const QPointF &point : s.atExpiry) {
        const std::optional<double> pnl = CurveValueAt(chart.AtExpiry, point.x());
        ASSERT_TRUE(pnl) << point.x();
        EXPECT_NEAR(*pnl, point.y(), 1e-6) << "at " << point.x();
    }
    ASSERT_EQ(chart.BreakEvens.size(), s.breakEvens.size());
    for (size_t i = 0; i < s.breakEvens.size(); ++i)
        EXPECT_NEAR(chart.BreakEvens[qsizetype(i)], s.breakEvens[i], 0.0001) << "within one tick";
    EXPECT_EQ(chart.Markers.size(), qsizetype(1 + s.breakEvens.size()));
    EXPECT_EQ(chart.Markers[0].Label, QStringLiteral("现价 2.9500"));
    EXPECT_TRUE(chart.Markers.back().Label.startsWith(QStringLiteral("盈亏平衡 ")));
    EXPECT_LE(chart.XMin, s.breakEvens.front());
    EXPECT_GE(chart.XMax, s.breakEvens.back());
}

TEST_P(PnlChartTest, valuationCurveIsTheModelsValueLessCost) {
    const Strategy &s = GetParam();
    const TPnlChart chart = PnlChart(Legs(s.legs), int(s.legs.size()), QStringLiteral("510050"), Model);
    double expected = 0;
    for (const Leg &leg : s.legs)
        expected += (BlackScholesPrice(leg.call, 2.95, leg.K, 35.0 / 365, 0.015, 0.2) - leg.cost) * leg.quantity * 10000;
    EXPECT_NEAR(chart.Current.y(), expected, 1e-6);
    EXPECT_NEAR(*CurveValueAt(chart.Today, 2.95), expected, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Strategies, PnlChartTest, testing::ValuesIn(Strategies));

TEST(PnlChartLaterExpiryTest, laterContractsAreValuedByTheModelAtTheFirstExpiry) {
    const QDate later(2026, 6, 24);
    const TStockTable stocks = Legs({{true, 3.0, -1, 0.05}, {true, 3.0, 1, 0.12, later}});
    const TPnlChart chart = PnlChart(stocks, 2, QStringLiteral("510050"), Model);
    ASSERT_TRUE(chart.Reason.isEmpty());
    EXPECT_EQ(chart.FirstExpiry, Expiry);
    const double longCall = BlackScholesPrice(true, 3.1, 3.0, Expiry.daysTo(later) / 365.0, 0.015, 0.2);
    EXPECT_NEAR(*CurveValueAt(chart.AtExpiry, 3.1), ((0.1 - 0.05) * -1 + (longCall - 0.12)) * 10000, 0.05)
        << "the curve is linear between its points";
}

TEST(PnlChartFlatZeroTest, aCurveThatOnlyTouchesZeroHasNoBreakEven) {
    // Hong Kong warrants on 00700 at 560, entitlement ratio 100: long the 550 call for nothing
    // and the 580 put for 0.3. At expiry the P&L is 0 from 550 to 580 (up to the rounding of the
    // sums) and above it elsewhere: nothing is broken even.
    TStockTable stocks = Legs({{true, 550, 10000, 0}, {false, 580, 10000, 0.3}});
    for (int i = 0; i < 2; ++i) {
        stocks[size_t(i)].SFLX = 3;
        stocks[size_t(i)].XQBL = 0.01;
        stocks[size_t(i)].ZXGPJG = 560;
        stocks[size_t(i)].GPCode = QStringLiteral("00700");
    }
    const TPnlChart chart = PnlChart(stocks, 2, QStringLiteral("00700"), Model);
    ASSERT_TRUE(chart.Reason.isEmpty()) << chart.Reason.toStdString();
    EXPECT_NEAR(*CurveValueAt(chart.AtExpiry, 565), 0, 1e-6);
    EXPECT_TRUE(chart.BreakEvens.isEmpty()) << chart.BreakEvens.size() << " break-evens";
}

TEST(PnlChartReasonTest, namesWhatIsMissing) {
    TStockTable stocks = Legs({{true, 3.0, 1, 0.08}});
    EXPECT_TRUE(PnlChart(stocks, 1, QStringLiteral("510300"), Model).Reason.startsWith(QStringLiteral("没有以 510300")));
    stocks[0].JGBDL = 0;
    EXPECT_TRUE(PnlChart(stocks, 1, QStringLiteral("510050"), Model).Reason.startsWith(QStringLiteral("波动率未填写")));
    stocks[0].JGBDL = 0.2;
    stocks[0].QZName = QStringLiteral("50ETF购3月2451A");
    EXPECT_TRUE(PnlChart(stocks, 1, QStringLiteral("510050"), Model).Reason.startsWith(QStringLiteral("须填写合约单位")));
}

} // namespace
