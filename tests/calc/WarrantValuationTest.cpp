// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/WarrantValuation.h"

#include "common/DateText.h"
#include "common/NumberText.h"
#include "QuadReference.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>

namespace {

const QDate ValuationDay(2026, 12, 17);
constexpr double Hair = 1e-9; // relative

struct Row {
    const char *name;
    bool call;
    double S, W, K, A, sigma, r;
    int days; // from the valuation date to the exercise date
    // Expected texts; "number" and "percent" stand for any "0.000" and "0.00%" text.
    const char *timeValue;
    const char *impliedVolatility;
};

void PrintTo(const Row &row, std::ostream *os) { *os << row.name; }

TStockInfo Stock(const Row &row) {
    TStockInfo stock;
    stock.QZLX = row.call ? 0 : 1;
    stock.ZXGPJG = row.S;
    stock.ZXQZJG = row.W;
    stock.XQJG = row.K;
    stock.XQBL = row.A;
    stock.JGBDL = row.sigma;
    stock.XQRQ = ToDateTime(QDateTime(ValuationDay.addDays(row.days), QTime(0, 0)));
    return stock;
}

void ExpectText(const QString &text, const char *expected) {
    const QString want = QString::fromUtf8(expected);
    if (want == u"number")
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^-?\\d+\\.\\d{3}$")).match(text).hasMatch())
            << text.toStdString();
    else if (want == u"percent")
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d{2}%$")).match(text).hasMatch())
            << text.toStdString();
    else
        EXPECT_EQ(text, want);
}

// The upper bound of a call's price A x S, of a put's A x K e^(-rT), and the lower bounds
// A x max(S - K e^(-rT), 0) and A x max(K e^(-rT) - S, 0), as the issue writes them.
double Discount(double r, int days) { return std::exp(-r * (days / 365.0)); }

class BoundsTest : public testing::TestWithParam<Row> {};

TEST_P(BoundsTest, showsTheTextsOfTheTable) {
    const Row row = GetParam();
    const TWarrantValuation valuation =
        ValueWarrant(Stock(row), TValuationInputs{ValuationDay, row.r});
    ExpectText(valuation.TimeValue(), row.timeValue);
    ExpectText(valuation.ImpliedVolatility(), row.impliedVolatility);
    EXPECT_FALSE(valuation.ToolTip().isEmpty()) << "every row says what it shows or why not";
}

// Deep in the money with a long life: A x max(S - K e^(-rT), 0) for a call.
const double CallLower = 0.5 * (8.0 - 4.0 * Discount(0.03, 365));
const double PutUpper = 2 * 5.0 * Discount(0.03, 730);
const double PutLower = 2 * (5.0 * Discount(0.03, 730) - 1.0);

INSTANTIATE_TEST_SUITE_P(
    Table, BoundsTest,
    testing::Values(
        Row{"call at its upper bound A x S", true, 4.5, 0.5 * 4.5, 4, 0.5, 0.3, 0.03, 365,
            "number", "无解"},
        Row{"call a hair below its upper bound", true, 4.5, 0.5 * 4.5 * (1 - Hair), 4, 0.5, 0.3,
            0.03, 365, "number", "percent"},
        Row{"call at its lower bound", true, 8, CallLower, 4, 0.5, 0.3, 0.03, 365, "number",
            "无解"},
        Row{"call a hair above its lower bound", true, 8, CallLower * (1 + Hair), 4, 0.5, 0.3,
            0.03, 365, "number", "percent"},
        Row{"call below its lower bound", true, 8, CallLower * 0.9, 4, 0.5, 0.3, 0.03, 365,
            "number", "无解"},
        Row{"put at its upper bound A x K e^(-rT)", false, 1, PutUpper, 5, 2, 0.3, 0.03, 730,
            "number", "无解"},
        Row{"put a hair below its upper bound", false, 1, PutUpper * (1 - Hair), 5, 2, 0.3, 0.03,
            730, "number", "percent"},
        Row{"put at its lower bound", false, 1, PutLower, 5, 2, 0.3, 0.03, 730, "number", "无解"},
        Row{"put a hair above its lower bound", false, 1, PutLower * (1 + Hair), 5, 2, 0.3, 0.03,
            730, "number", "percent"},
        Row{"put above its upper bound", false, 4.5, 6, 5, 1, 0.3, 0.03, 365, "number", "无解"},
        Row{"expiring on the valuation date", true, 4.5, 0.75, 4, 1, 0.3, 0.018, 0, "***", "***"},
        Row{"expired", false, 4.5, 0.75, 5, 1, 0.3, 0.018, -30, "***", "***"},
        Row{"no volatility", true, 4.5, 0.75, 4, 1, 0, 0.018, 180, "***", "percent"},
        Row{"negative volatility", false, 4.5, 0.75, 5, 1, -0.2, 0.018, 180, "***", "percent"},
        Row{"a strike of 0", true, 4.5, 0.75, 0, 1, 0.3, 0.018, 180, "***", "***"},
        Row{"no warrant price", true, 4.5, 0, 4, 1, 0.3, 0.018, 180, "***", "***"},
        Row{"deep out of the money call", true, 1, 1e-6, 5, 1, 0.3, 0.018, 180, "0.000",
            "percent"},
        Row{"deep in the money put", false, 1, 4.1, 5, 1, 0.3, 0.018, 180, "number", "percent"}));

// Worked rows whose texts follow from the reference model: A != 1, call and put.
struct Worked {
    bool call;
    double S, K, A, sigma, r;
    int days;
    double impliedSigma; // the warrant is priced at this volatility
};

class WorkedValuationTest : public testing::TestWithParam<Worked> {};

TEST_P(WorkedValuationTest, timeValueAndImpliedVolatilityMatchTheReference) {
    const Worked w = GetParam();
    const double T = w.days / 365.0;
    const double V = w.A * QuadReference::Price(w.call, w.S, w.K, T, w.r, w.sigma);
    const double W = w.A * QuadReference::Price(w.call, w.S, w.K, T, w.r, w.impliedSigma);
    TStockInfo stock;
    stock.QZLX = w.call ? 0 : 1;
    stock.ZXGPJG = w.S;
    stock.ZXQZJG = W;
    stock.XQJG = w.K;
    stock.XQBL = w.A;
    stock.JGBDL = w.sigma;
    stock.XQRQ = ToDateTime(QDateTime(ValuationDay.addDays(w.days), QTime(0, 0)));

    const TWarrantValuation valuation = ValueWarrant(stock, {ValuationDay, w.r});

    const double intrinsic = std::max(w.call ? w.S - w.K : w.K - w.S, 0.0);
    EXPECT_EQ(valuation.TimeValue(), FormatPrice(V - w.A * intrinsic));
    EXPECT_EQ(valuation.ImpliedVolatility(), FormatPercent(w.impliedSigma * 100));
    EXPECT_TRUE(valuation.ToolTip().contains(QStringLiteral("理论价格 V：%1").arg(FormatPrice(V))))
        << valuation.ToolTip().toStdString();
    EXPECT_TRUE(valuation.ToolTip().contains(QStringLiteral("距行权日：%1 天").arg(w.days)));
    EXPECT_TRUE(valuation.ToolTip().contains(QStringLiteral("估值日期：2026-12-17")));
}

INSTANTIATE_TEST_SUITE_P(
    Table, WorkedValuationTest,
    testing::Values(Worked{true, 4.95, 4.5, 1, 0.2936, 0.018, 200, 0.35},
                    Worked{true, 3.12, 2.9, 0.25, 0.5, 0.018, 365, 0.4123},
                    Worked{false, 2.18, 2.0, 0.5, 0.5, 0.018, 90, 0.8765},
                    Worked{false, 11.8, 13.6, 2, 0.5, 0.03, 500, 0.2}));

TEST(WarrantValuationTest, tooltipNamesTheFiguresAndTheInputs) {
    TStockInfo stock;
    stock.QZLX = 0;
    stock.ZXGPJG = 42;
    stock.ZXQZJG = 7;
    stock.XQJG = 40;
    stock.XQBL = 1;
    stock.JGBDL = 0.2;
    stock.XQRQ = ToDateTime(QDateTime(ValuationDay.addDays(365), QTime(0, 0)));

    const QStringList lines = ValueWarrant(stock, {ValuationDay, 0.1}).ToolTip().split(u'\n');

    // Delta N(d1) with d1 = (ln(42/40) + 0.12) / 0.2 = 0.8440: 0.8007; leverage 0.8007 x 42 / 7.
    ASSERT_EQ(lines.size(), 13) << lines.join(u'|').toStdString(); // the Greeks' six lines follow (WarrantGreeksTest)
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("理论价格 V：")));
    EXPECT_EQ(lines[1], QStringLiteral("Delta（× 行权比例）：0.801"));
    EXPECT_EQ(lines[2], QStringLiteral("实际杠杆：4.80"));
    EXPECT_EQ(lines[3], QStringLiteral("距行权日：365 天"));
    EXPECT_EQ(lines[4], QStringLiteral("波动率 σ：20.00%"));
    EXPECT_EQ(lines[5], QStringLiteral("无风险利率 r：10.00%"));
    EXPECT_EQ(lines[6], QStringLiteral("估值日期：2026-12-17"));
}


// ETF option rows (the option rule, ratio 1): the model reads the last prices, not the limit
// bases; T runs to the expiry date, the strike is the adjusted one; the texts have the options'
// four decimals and the tooltip shows the contract's delta.
struct OptionWorked {
    const char *name;
    bool call;
    double S, K, sigma;
    int days;
    double impliedSigma;
};

void PrintTo(const OptionWorked &w, std::ostream *os) { *os << w.name; }

class OptionValuationTest : public testing::TestWithParam<OptionWorked> {};

TEST_P(OptionValuationTest, timeValueImpliedVolatilityAndDeltaMatchTheReference) {
    const OptionWorked w = GetParam();
    constexpr double r = 0.018;
    const double T = w.days / 365.0;
    const double V = QuadReference::Price(w.call, w.S, w.K, T, r, w.sigma);
    const double W = QuadReference::Price(w.call, w.S, w.K, T, r, w.impliedSigma);
    const QuadReference::TD d = QuadReference::D(w.S, w.K, T, r, w.sigma);
    const double delta = double(QuadReference::NormCdf(d.d1)) - (w.call ? 0 : 1);
    TStockInfo stock;
    stock.SFLX = 2;
    stock.QZLX = w.call ? 0 : 1;
    stock.ZXGPJG = w.S;
    stock.ZXQZJG = W;
    stock.HYQJSJ = W * 0.9; // the bases are for the limits only
    stock.BDQSPJ = w.S * 1.01;
    stock.XQJG = w.K;
    stock.XQBL = 1;
    stock.JGBDL = w.sigma;
    stock.XQRQ = ToDateTime(QDateTime(ValuationDay.addDays(w.days), QTime(0, 0)));

    const TWarrantValuation valuation = ValueWarrant(stock, {ValuationDay, r});

    const double intrinsic = std::max(w.call ? w.S - w.K : w.K - w.S, 0.0);
    EXPECT_EQ(valuation.TimeValue(), FormatFixed(V - intrinsic, 4));
    EXPECT_EQ(valuation.ImpliedVolatility(), FormatPercent(w.impliedSigma * 100));
    const QString toolTip = valuation.ToolTip();
    EXPECT_TRUE(toolTip.contains(QStringLiteral("理论价格 V：%1").arg(FormatFixed(V, 4))))
        << toolTip.toStdString();
    EXPECT_TRUE(toolTip.contains(QStringLiteral("Delta（× 行权比例）：%1").arg(FormatFixed(delta, 3))))
        << toolTip.toStdString();
    EXPECT_TRUE(toolTip.contains(QStringLiteral("距行权日：%1 天").arg(w.days)));
}

INSTANTIATE_TEST_SUITE_P(
    Table, OptionValuationTest,
    testing::Values(OptionWorked{"callInTheMoney", true, 2.720, 2.500, 0.2, 36, 0.1842},
                    OptionWorked{"callOutOfTheMoneyAdjustedStrike", true, 2.650, 2.951, 0.25, 64, 0.2210},
                    OptionWorked{"putOutOfTheMoney", false, 4.012, 3.900, 0.18, 8, 0.2050},
                    OptionWorked{"putInTheMoneyStarMarket", false, 1.050, 1.100, 0.35, 99, 0.3300}),
    [](const testing::TestParamInfo<OptionWorked> &info) { return std::string(info.param.name); });

} // namespace
