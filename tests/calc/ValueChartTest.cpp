// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/ValueChart.h"

#include "common/DateText.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const QDate ValuationDay(2005, 8, 1);

struct Contract {
    bool call;
    double S, W, K, A, sigma;
    int days = 300;
};

TStockInfo Stock(const Contract &contract) {
    TStockInfo stock;
    stock.QZCode = QStringLiteral("580000");
    stock.QZName = QStringLiteral("宝钢JTB1");
    stock.QZLX = contract.call ? 0 : 1;
    stock.ZXGPJG = contract.S;
    stock.ZXQZJG = contract.W;
    stock.XQJG = contract.K;
    stock.XQBL = contract.A;
    stock.JGBDL = contract.sigma;
    stock.XQRQ = ToDateTime(QDateTime(ValuationDay.addDays(contract.days), QTime(0, 0)));
    return stock;
}

const TValuationInputs Model{ValuationDay, 0.018};

struct ChartRow {
    const char *name;
    Contract contract;
    double xMin, xMax;
    std::vector<std::pair<const char *, double>> markers;
    // Points of the exercise curve, (x, y); x lies on the chart's grid.
    std::vector<std::pair<double, double>> exercise;
};

void PrintTo(const ChartRow &row, std::ostream *os) { *os << row.name; }

class ValueChartTest : public testing::TestWithParam<ChartRow> {};

TEST_P(ValueChartTest, drawsBothCurvesTheMarketPointAndTheMarkers) {
    const ChartRow &row = GetParam();
    const TStockInfo stock = Stock(row.contract);
    const TValueChart chart = ValueChart(stock, Model);

    ASSERT_EQ(chart.Reason, "");
    EXPECT_EQ(chart.Title, "580000 宝钢JTB1  估值日期 2005-08-01");
    EXPECT_EQ(chart.Call, row.contract.call);
    EXPECT_NEAR(chart.XMin, row.xMin, 1e-12);
    EXPECT_NEAR(chart.XMax, row.xMax, 1e-12);
    EXPECT_EQ(chart.Market, QPointF(row.contract.S, row.contract.W));
    ASSERT_EQ(chart.Markers.size(), qsizetype(row.markers.size()));
    for (size_t i = 0; i < row.markers.size(); ++i) {
        EXPECT_EQ(chart.Markers[i].Label, QString::fromUtf8(row.markers[i].first));
        EXPECT_NEAR(chart.Markers[i].X, row.markers[i].second, 1e-12);
    }

    // One x for both curves: the grid's 201 points, the strike and today's price (unless the grid
    // holds it), rising from XMin to XMax.
    ASSERT_GE(chart.Today.size(), ValueChartIntervals + 2);
    ASSERT_LE(chart.Today.size(), ValueChartIntervals + 3);
    ASSERT_EQ(chart.Exercise.size(), chart.Today.size());
    EXPECT_EQ(chart.Today.first().x(), chart.XMin);
    EXPECT_NEAR(chart.Today.last().x(), chart.XMax, 1e-12);
    for (qsizetype i = 0; i < chart.Today.size(); ++i) {
        EXPECT_EQ(chart.Today[i].x(), chart.Exercise[i].x());
        if (i > 0) {
            EXPECT_LT(chart.Today[i - 1].x(), chart.Today[i].x());
        }
    }
    EXPECT_TRUE(std::any_of(chart.Exercise.begin(), chart.Exercise.end(),
                            [&](const QPointF &p) { return p.x() == row.contract.K && p.y() == 0; }))
        << "the strike is a point: the kink shows";
    EXPECT_TRUE(std::any_of(chart.Today.begin(), chart.Today.end(),
                            [&](const QPointF &p) { return p.x() == row.contract.S; }));
    for (const auto &[x, y] : row.exercise)
        EXPECT_NEAR(*CurveValueAt(chart.Exercise, x), y, 1e-9) << "x " << x;
    // The axes hold both curves and the market point.
    EXPECT_LE(chart.XAxis.Low, chart.XMin);
    EXPECT_GE(chart.XAxis.High, chart.XMax);
    for (const QList<QPointF> *curve : {&chart.Today, &chart.Exercise})
        for (const QPointF &point : *curve) {
            EXPECT_LE(chart.YAxis.Low, point.y());
            EXPECT_GE(chart.YAxis.High, point.y());
        }
    EXPECT_GE(chart.YAxis.High, chart.Market.y());

    // At today's price the curve is the grid's model price V.
    const TWarrantValuation valuation = ValueWarrant(stock, Model);
    ASSERT_TRUE(valuation.Priced);
    EXPECT_DOUBLE_EQ(*CurveValueAt(chart.Today, row.contract.S), valuation.V);
    // A call without dividends is worth at least its exercise value; both rise with S.
    if (row.contract.call) {
        for (qsizetype i = 0; i < chart.Today.size(); ++i)
            EXPECT_GE(chart.Today[i].y() + 1e-12, chart.Exercise[i].y()) << "x " << chart.Today[i].x();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Contracts, ValueChartTest,
    testing::Values(
        // S 4.95: x from 2.475 to 7.425; break-even 4.5 + 0.712.
        ChartRow{"call", {true, 4.95, 0.712, 4.5, 1, 0.2936}, 2.475, 7.425,
                 {{"行权价 4.500", 4.5}, {"现价 4.950", 4.95}, {"盈亏平衡 5.212", 5.212}},
                 {{2.475, 0}, {4.95, 0.45}, {7.425, 2.925}}},
        // A 0.5: break-even 4.5 - 0.05 / 0.5; exercise value half the put's.
        ChartRow{"put of ratio one half", {false, 4.95, 0.05, 4.5, 0.5, 0.5}, 2.475, 7.425,
                 {{"行权价 4.500", 4.5}, {"现价 4.950", 4.95}, {"盈亏平衡 4.400", 4.4}},
                 {{2.475, 1.0125}, {4.95, 0}, {7.425, 0}}},
        // Strike 4 beyond 1.5 x 2: x reaches a tenth of 4 - 2 past it, which holds the
        // break-even 4.1 too.
        ChartRow{"call far out of the money", {true, 2, 0.1, 4, 1, 0.4}, 1, 4.2,
                 {{"行权价 4.000", 4}, {"现价 2.000", 2}, {"盈亏平衡 4.100", 4.1}},
                 {{1, 0}, {4, 0}, {4.2, 0.2}}},
        // Strike 0.8 below half of 2: x starts a tenth of 2 - 0.8 below it.
        ChartRow{"put far out of the money", {false, 2, 0.1, 0.8, 1, 0.4}, 0.68, 3,
                 {{"行权价 0.800", 0.8}, {"现价 2.000", 2}, {"盈亏平衡 0.700", 0.7}},
                 {{0.68, 0.12}, {0.8, 0}, {3, 0}}}),
    [](const testing::TestParamInfo<ChartRow> &info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

struct ReasonRow {
    const char *name;
    Contract contract;
    bool modelOn;
    const char *reasonStart;
};

void PrintTo(const ReasonRow &row, std::ostream *os) { *os << row.name; }

class ValueChartReasonTest : public testing::TestWithParam<ReasonRow> {};

TEST_P(ValueChartReasonTest, saysWhyInsteadOfDrawing) {
    const ReasonRow &row = GetParam();
    const TValueChart chart =
        ValueChart(Stock(row.contract), row.modelOn ? std::optional(Model) : std::nullopt);

    EXPECT_TRUE(chart.Reason.startsWith(QString::fromUtf8(row.reasonStart))) << chart.Reason.toStdString();
    EXPECT_TRUE(chart.Today.isEmpty());
    EXPECT_TRUE(chart.Exercise.isEmpty());
    EXPECT_TRUE(chart.Markers.isEmpty());
    // The window names the row it cannot draw.
    EXPECT_EQ(chart.Title, row.modelOn ? "580000 宝钢JTB1  估值日期 2005-08-01" : "580000 宝钢JTB1");
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, ValueChartReasonTest,
    testing::Values(
        ReasonRow{"model off", {true, 4.95, 0.712, 4.5, 1, 0.2936}, false, "期权模型未开启"},
        ReasonRow{"no warrant price", {true, 4.95, 0, 4.5, 1, 0.2936}, true, "价格有误：不计算期权模型"},
        ReasonRow{"expired", {true, 4.95, 0.712, 4.5, 1, 0.2936, -1}, true, "已到期或于估值日到期"},
        ReasonRow{"no strike", {true, 4.95, 0.712, 0, 1, 0.2936}, true, "行权价格或利率无效"},
        ReasonRow{"no volatility", {true, 4.95, 0.712, 4.5, 1, 0}, true, "波动率 ≤ 0：无理论价格"}),
    [](const testing::TestParamInfo<ReasonRow> &info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

struct AxisRow {
    const char *name;
    double low, high;
    TAxisBounds expected; // with the decimals of its tick
};

void PrintTo(const AxisRow &row, std::ostream *os) { *os << row.name; }

class NiceAxisBoundsTest : public testing::TestWithParam<AxisRow> {};

// Not 1 to 5 for a curve from 1.481 to 4.443: the ends lie close to the data.
TEST_P(NiceAxisBoundsTest, givesNiceEndsCloseToTheData) {
    const AxisRow &row = GetParam();
    const TAxisBounds bounds = NiceAxisBounds(row.low, row.high);
    EXPECT_NEAR(bounds.Low, row.expected.Low, 1e-12);
    EXPECT_NEAR(bounds.High, row.expected.High, 1e-12);
    EXPECT_NEAR(bounds.Tick, row.expected.Tick, 1e-12);
    EXPECT_EQ(bounds.Decimals, row.expected.Decimals);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, NiceAxisBoundsTest,
    testing::Values(AxisRow{"half to one and a half of 2.962", 1.481, 4.443, {1.4, 4.5, 0.5, 1}},
                    AxisRow{"half to one and a half of 4.95", 2.475, 7.425, {2.4, 7.6, 1, 0}},
                    AxisRow{"ends on multiples stay", 0.6, 3, {0.6, 3, 0.5, 1}},
                    AxisRow{"a tick of 2 rounds to its quarter", 0.98, 2.48, {0.95, 2.5, 0.2, 1}},
                    AxisRow{"value from 0", 0, 3.0712, {0, 3.1, 0.5, 1}},
                    AxisRow{"prices of 0.001", 0.0012, 0.0043, {0.0012, 0.0043, 0.0005, 4}},
                    AxisRow{"a Hong Kong share", 151, 449, {150, 450, 50, 0}},
                    AxisRow{"below zero", -0.37, 1.2, {-0.4, 1.2, 0.2, 1}},
                    AxisRow{"equal ends", 5, 5, {4.5, 5.5, 0.2, 1}},
                    AxisRow{"both 0", 0, 0, {-1, 1, 0.5, 1}},
                    AxisRow{"a profit in ten thousands", -12000, 31000, {-12000, 32000, 10000, 0}}),
    [](const testing::TestParamInfo<AxisRow> &info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        std::replace(name.begin(), name.end(), '.', '_');
        return name;
    });

} // namespace
