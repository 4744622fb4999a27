// SPDX-License-Identifier: GPL-3.0-or-later
// Positions: worth, gains, sensitivities and margin against worked examples.

#include "calc/OptionMargin.h"
#include "calc/PositionLines.h"
#include "calc/Positions.h"
#include "common/InstrumentKind.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

// The cases name only the fields that matter to them; the others keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

TDateTime Day(int y, int m, int d) { return double(QDate(1899, 12, 30).daysTo(QDate(y, m, d))); }

struct RowFields {
    qint32 SFLX = EtfOptionRule;
    const char *name = "50ETF购4月3000";
    qint32 QZLX = 0;
    double K = 3.0, A = 1;
    qint64 quantity = 0;
    std::optional<qint64> unit;
    double cost = 0, last = 0, underlying = 0;
    std::optional<double> settlement, fundClose;
    std::optional<double> previousClose; // ZRSPJ
};

TStockInfo Row(const RowFields &fields) {
    TStockInfo stock;
    stock.QZCode = QStringLiteral("10011234");
    stock.QZName = QString::fromUtf8(fields.name);
    stock.GPCode = QStringLiteral("510050");
    stock.SFLX = fields.SFLX;
    stock.QZLX = fields.QZLX;
    stock.XQJG = fields.K;
    stock.XQBL = fields.A;
    stock.XQRQ = Day(2026, 4, 22);
    stock.CCSL = fields.quantity;
    stock.HYDW = fields.unit;
    stock.CBJ = fields.cost;
    stock.ZXQZJG = fields.last;
    stock.ZXGPJG = fields.underlying;
    stock.HYQJSJ = fields.settlement;
    stock.BDQSPJ = fields.fundClose;
    stock.ZRSPJ = fields.previousClose;
    return stock;
}

const TPositionInputs Today{.Today = QDate(2026, 3, 18)};

void ExpectFigure(const std::optional<double> &actual, const std::optional<double> &expected, double tolerance,
                  const char *what) {
    ASSERT_EQ(actual.has_value(), expected.has_value()) << what;
    if (expected) {
        EXPECT_NEAR(*actual, *expected, tolerance) << what;
    }
}

// Worth and gains ------------------------------------------------------------------------------

struct WorthCase {
    const char *name;
    RowFields row;
    std::optional<double> value, profit, percent, day;
};

void PrintTo(const WorthCase &c, std::ostream *os) { *os << c.name; }

const WorthCase WorthCases[] = {
    // The reference's examples: long 2 calls at 0.0480 (settled 0.0500, last 0.0528) and short
    // 3 puts at 0.2010 (settled 0.1900, last 0.1832).
    {"long option", {.quantity = 2, .cost = 0.0480, .last = 0.0528, .settlement = 0.0500}, 1056.00, 96.00, 10.0, 56.00},
    {"short option",
     {.name = "300ETF沽6月4100", .QZLX = 1, .K = 4.1, .quantity = -3, .cost = 0.2010, .last = 0.1832, .settlement = 0.1900},
     -5496.00, 534.00, 534.0 / 6030 * 100, 204.00},
    {"adjusted option with its unit",
     {.name = "50ETF购3月2451A", .quantity = 1, .unit = 10200, .cost = 0.2400, .last = 0.2470, .settlement = 0.2469},
     2519.40, 71.40, 71.40 / 2448 * 100, 1.02},
    {"adjusted option without a unit",
     {.name = "50ETF购3月2451A", .quantity = 1, .cost = 0.2400, .last = 0.2470, .settlement = 0.2469},
     std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    {"option without a cost", {.quantity = 2, .last = 0.0528, .settlement = 0.0500}, 1056.00, std::nullopt, std::nullopt, 56.00},
    // Warrants count in warrants; their rows keep no previous close, so no day figure.
    {"long Shanghai warrant", {.SFLX = ShanghaiRule, .name = "宝钢JTB1", .quantity = 1000, .cost = 1.200, .last = 1.350},
     1350.00, 150.00, 12.5, std::nullopt},
    {"short Shenzhen warrant", {.SFLX = ShenzhenRule, .name = "中集ZYP1", .quantity = -1000, .cost = 1.200, .last = 1.350},
     -1350.00, -150.00, -12.5, std::nullopt},
    {"long Hong Kong warrant", {.SFLX = HongKongRule, .name = "TENCT@EC2412A", .quantity = 10000, .cost = 0.250, .last = 0.230},
     2300.00, -200.00, -8.0, std::nullopt},
    {"short Hong Kong warrant", {.SFLX = HongKongRule, .name = "HSI@EP2606", .quantity = -10000, .cost = 0.250, .last = 0.230},
     -2300.00, 200.00, 8.0, std::nullopt},
    // The previous close the refresh keeps for a held row of a kind without limit bases.
    {"long Shanghai warrant against its previous close",
     {.SFLX = ShanghaiRule, .name = "宝钢JTB1", .quantity = 1000, .cost = 1.200, .last = 1.350, .previousClose = 1.300},
     1350.00, 150.00, 12.5, 50.00},
    {"short Hong Kong warrant against its previous close",
     {.SFLX = HongKongRule, .name = "HSI@EP2606", .quantity = -10000, .cost = 0.250, .last = 0.230, .previousClose = 0.240},
     -2300.00, 200.00, 8.0, 100.00},
    {"long bull contract falling from its previous close",
     {.SFLX = HongKongCbbcRule, .name = "TENCT@EC2412R", .quantity = 10000, .cost = 0.100, .last = 0.150, .previousClose = 0.160},
     1500.00, 500.00, 50.0, -100.00},
    {"Hong Kong warrant whose previous close is 0, none",
     {.SFLX = HongKongRule, .name = "TENCT@EC2412A", .quantity = 10000, .cost = 0.250, .last = 0.230, .previousClose = 0.0},
     2300.00, -200.00, -8.0, std::nullopt},
    // An option's day is against its previous settlement, whatever previous close the row holds.
    {"option against its settlement, not a previous close",
     {.quantity = 2, .cost = 0.0480, .last = 0.0528, .settlement = 0.0500, .previousClose = 0.0400},
     1056.00, 96.00, 10.0, 56.00},
    {"option with a previous close but no settlement",
     {.quantity = 2, .cost = 0.0480, .last = 0.0528, .previousClose = 0.0400}, 1056.00, 96.00, 10.0, std::nullopt},
};

class PositionWorthTest : public testing::TestWithParam<WorthCase> {};

TEST_P(PositionWorthTest, valueProfitAndDayProfit) {
    const WorthCase &c = GetParam();
    const TPosition position = ValuePosition(Row(c.row), 0, Today);
    ExpectFigure(position.MarketValue, c.value, 0.005, "market value");
    ExpectFigure(position.Profit, c.profit, 0.005, "profit");
    ExpectFigure(position.ProfitPercent, c.percent, 1e-9, "percent");
    ExpectFigure(position.DayProfit, c.day, 0.005, "day profit");
}

INSTANTIATE_TEST_SUITE_P(Worked, PositionWorthTest, testing::ValuesIn(WorthCases));

// Margin ---------------------------------------------------------------------------------------

struct MarginCase {
    const char *name;
    bool call;
    double S, U, K, unit, margin;
};

void PrintTo(const MarginCase &c, std::ostream *os) { *os << c.name; }

const MarginCase MarginCases[] = {
    {"exam call", true, 0.25, 2.000, 1.800, 10000, 4900.00},
    {"exam put", false, 0.05, 2.000, 1.800, 10000, 1760.00},
    {"short call 50ETF", true, 0.0530, 2.950, 3.000, 10000, 3570.00},
    {"same call next day", true, 0.0610, 2.985, 3.000, 10000, 4042.00},
    {"short put 300ETF", false, 0.1830, 4.012, 4.100, 10000, 6644.40},
    {"same put next day", false, 0.1750, 4.050, 4.100, 10000, 6610.00},
    {"deep out-of-the-money put: 7 % of the strike binds", false, 0.0012, 3.000, 2.500, 10000, 1762.00},
    {"adjusted call, its own unit", true, 0.2469, 2.650, 2.451, 10200, 5761.98},
    {"put capped at the strike", false, 5.0, 1.000, 2.000, 10000, 20000.00},
};

class OptionMarginTest : public testing::TestWithParam<MarginCase> {};

TEST_P(OptionMarginTest, matchesTheWorkedExamples) {
    const MarginCase &c = GetParam();
    EXPECT_NEAR(OptionMarginPerContract(c.call, c.S, c.U, c.K, c.unit), c.margin, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Worked, OptionMarginTest, testing::ValuesIn(MarginCases));

struct PositionMarginCase {
    const char *name;
    RowFields row;
    bool due;
    std::optional<double> margin;
};

void PrintTo(const PositionMarginCase &c, std::ostream *os) { *os << c.name; }

const RowFields ShortPut{.QZLX = 1, .K = 4.1, .quantity = -3, .last = 0.1832, .underlying = 4.012,
                       .settlement = 0.1830, .fundClose = 4.012};

RowFields With(RowFields row, auto change) {
    change(row);
    return row;
}

const PositionMarginCase PositionMarginCases[] = {
    {"three short puts", ShortPut, true, 6644.40 * 3},
    {"no previous settlement", With(ShortPut, [](RowFields &r) { r.settlement.reset(); }), true, std::nullopt},
    {"no fund close", With(ShortPut, [](RowFields &r) { r.fundClose.reset(); }), true, std::nullopt},
    {"no unit", With(ShortPut, [](RowFields &r) { r.name = "300ETF沽6月4100A"; }), true, std::nullopt},
    {"long puts", With(ShortPut, [](RowFields &r) { r.quantity = 3; }), false, std::nullopt},
    {"short warrant", With(ShortPut, [](RowFields &r) { r.SFLX = ShanghaiRule; }), false, std::nullopt},
};

class PositionMarginTest : public testing::TestWithParam<PositionMarginCase> {};

TEST_P(PositionMarginTest, isTheContractsMarginTimesTheShortQuantity) {
    const PositionMarginCase &c = GetParam();
    const TPosition position = ValuePosition(Row(c.row), 0, Today);
    EXPECT_EQ(position.MarginDue, c.due);
    ExpectFigure(position.Margin, c.margin, 0.005, "margin");
}

INSTANTIATE_TEST_SUITE_P(Cases, PositionMarginTest, testing::ValuesIn(PositionMarginCases));

// Greeks per position ---------------------------------------------------------------------------

struct GreeksCase {
    const char *name;
    RowFields row;
    double sigma, r;
    QDate valuation, exercise;
    double deltaShares, deltaPerPercent, gamma, vega, theta;
};

void PrintTo(const GreeksCase &c, std::ostream *os) { *os << c.name; }

// The reference's examples A (+2 calls) and B (-3 puts), per position; Gamma per 1 % move is
// Γ·S/100 per share times unit and quantity.
const GreeksCase GreeksCases[] = {
    {"two long calls", {.quantity = 2, .last = 0.0528, .underlying = 2.950}, 0.20, 0.015, QDate(2026, 3, 18),
     QDate(2026, 4, 22), 8280.62, 8280.62 * 2.950 / 100, 0.0629143 * 20000, 71.1880, -21.2999},
    {"three short puts", {.QZLX = 1, .K = 4.1, .quantity = -3, .last = 0.1832, .underlying = 4.012}, 0.18, 0.018,
     QDate(2026, 3, 24), QDate(2026, 6, 24), 16725.8, 16725.8 * 4.012 / 100, 0.0436861 * -30000, -238.557, 19.7569},
};

class PositionGreeksTest : public testing::TestWithParam<GreeksCase> {};

TEST_P(PositionGreeksTest, areTheShareGreeksTimesUnitAndQuantity) {
    const GreeksCase &c = GetParam();
    TStockInfo stock = Row(c.row);
    stock.JGBDL = c.sigma;
    stock.XQRQ = double(QDate(1899, 12, 30).daysTo(c.exercise));
    const TPosition position =
        ValuePosition(stock, 0, {.Today = c.valuation, .Model = TValuationInputs{c.valuation, c.r}});
    const auto near = [](const std::optional<double> &actual, double expected, const char *what) {
        ASSERT_TRUE(actual) << what;
        EXPECT_NEAR(*actual, expected, 6e-6 * std::fabs(expected)) << what;
    };
    near(position.DeltaShares, c.deltaShares, "delta shares");
    near(position.DeltaPerPercent, c.deltaPerPercent, "delta per 1 %");
    near(position.Gamma, c.gamma, "gamma per 1 %");
    near(position.Vega, c.vega, "vega");
    near(position.Theta, c.theta, "theta");
}

INSTANTIATE_TEST_SUITE_P(Worked, PositionGreeksTest, testing::ValuesIn(GreeksCases));

TEST(PositionGreeksTest, noneWithoutTheModelAVolatilityOrTime) {
    TStockInfo stock = Row({.quantity = 2, .last = 0.0528, .underlying = 2.950});
    EXPECT_FALSE(ValuePosition(stock, 0, Today).DeltaShares) << "model off";
    const TValuationInputs model{QDate(2026, 3, 18), 0.015};
    EXPECT_FALSE(ValuePosition(stock, 0, {.Today = Today.Today, .Model = model}).DeltaShares) << "sigma 0";
    stock.JGBDL = 0.2;
    EXPECT_TRUE(ValuePosition(stock, 0, {.Today = Today.Today, .Model = model}).DeltaShares);
    const TValuationInputs onExpiry{QDate(2026, 4, 22), 0.015};
    EXPECT_FALSE(ValuePosition(stock, 0, {.Today = Today.Today, .Model = onExpiry}).DeltaShares) << "T = 0";
}

// Expired contracts -----------------------------------------------------------------------------

struct ExpiredCase {
    const char *name;
    RowFields row;
    std::optional<double> close; // on the exercise date, from the daily history
    double perUnit, value, profit;
    bool atClose;
};

void PrintTo(const ExpiredCase &c, std::ostream *os) { *os << c.name; }

const ExpiredCase ExpiredCases[] = {
    {"call in the money at the close", {.quantity = 2, .cost = 0.05, .last = 0.0001, .underlying = 2.9}, 3.1, 0.1, 2000, 1000, true},
    {"call out of the money at the last price", {.quantity = 2, .cost = 0.05, .last = 0.0001, .underlying = 2.9}, std::nullopt,
     0, 0, -1000, false},
    {"short put in the money", {.QZLX = 1, .quantity = -1, .cost = 0.05, .last = 0.2, .underlying = 2.9}, 2.8, 0.2, -2000, -1500, true},
    {"Hong Kong put of 10 per share", {.SFLX = HongKongRule, .QZLX = 1, .K = 100, .A = 0.1, .quantity = 10000, .cost = 0.5, .last = 0.9},
     90.0, 1.0, 10000, 5000, true},
};

class ExpiredPositionTest : public testing::TestWithParam<ExpiredCase> {};

TEST_P(ExpiredPositionTest, isWorthItsExerciseValue) {
    const ExpiredCase &c = GetParam();
    const TPositionInputs inputs{.Today = QDate(2026, 4, 23),
                                 .Model = TValuationInputs{QDate(2026, 4, 24), 0.015},
                                 .ExerciseClose = [&c](const TStockInfo &) { return c.close; }};
    TStockInfo stock = Row(c.row);
    stock.JGBDL = 0.2;
    stock.HYQJSJ = 0.01;
    stock.BDQSPJ = 2.9;
    const TPosition position = ValuePosition(stock, 0, inputs);
    ASSERT_TRUE(position.Expired);
    EXPECT_EQ(position.Expired->AtExerciseClose, c.atClose);
    EXPECT_NEAR(position.Price, c.perUnit, 1e-12);
    ExpectFigure(position.MarketValue, c.value, 1e-6, "value");
    ExpectFigure(position.Profit, c.profit, 1e-6, "profit");
    EXPECT_FALSE(position.DayProfit || position.DeltaShares || position.Margin || position.MarginDue);
    EXPECT_TRUE(PositionNote(position).startsWith(QStringLiteral("已到期：")));
}

INSTANTIATE_TEST_SUITE_P(Cases, ExpiredPositionTest, testing::ValuesIn(ExpiredCases));

TEST(ExpiredPositionTest, theExerciseDayItselfIsNotExpired) {
    const TPosition position = ValuePosition(Row({.quantity = 1, .last = 0.05}), 0, {.Today = QDate(2026, 4, 22)});
    EXPECT_FALSE(position.Expired);
}

// The table -------------------------------------------------------------------------------------

TStockTable TwoUnderlyings() {
    TStockTable stocks;
    stocks[0] = Row({.quantity = 2, .cost = 0.0480, .last = 0.0528, .settlement = 0.0500});
    stocks[1] = Row({.quantity = 0, .last = 0.1});
    stocks[2] = Row({.SFLX = ShanghaiRule, .name = "宝钢JTB1", .quantity = 1000, .cost = 1.200, .last = 1.350});
    stocks[2].GPCode = QStringLiteral("600019");
    stocks[2].GPName = QStringLiteral("宝钢股份");
    stocks[3] = Row({.name = "300ETF沽6月4100", .QZLX = 1, .K = 4.1, .quantity = -3, .cost = 0.2010, .last = 0.1832,
                     .settlement = 0.1900});
    stocks[0].GPName = stocks[3].GPName = QStringLiteral("50ETF");
    return stocks;
}

TEST(PositionTableTest, groupsByUnderlyingAndSumsWhatIsKnown) {
    const TPositionTable table = PositionTable(TwoUnderlyings(), 4, Today);
    ASSERT_EQ(table.Positions.size(), 3u);
    EXPECT_EQ(table.Positions[0].Record, 0);
    EXPECT_EQ(table.Positions[1].Record, 3) << "the second 510050 row joins its group";
    EXPECT_EQ(table.Positions[2].Record, 2);
    ASSERT_EQ(table.Subtotals.size(), 2u);
    const TPositionSum &fund = table.Subtotals[0];
    EXPECT_EQ(fund.UnderlyingCode, QStringLiteral("510050"));
    EXPECT_NEAR(*fund.MarketValue.Value, 1056 - 5496, 1e-6);
    EXPECT_NEAR(*fund.Profit.Value, 96 + 534, 1e-6);
    EXPECT_NEAR(*fund.ProfitPercent, 630.0 / (960 + 6030) * 100, 1e-9);
    EXPECT_NEAR(*fund.DayProfit.Value, 56 + 204, 1e-6);
    EXPECT_FALSE(fund.DayProfit.Partial);
    EXPECT_NEAR(*table.Total.Profit.Value, 96 + 534 + 150, 1e-6);
    EXPECT_NEAR(*table.Total.DayProfit.Value, 260, 1e-6);
    EXPECT_TRUE(table.Total.DayProfit.Partial) << "the warrant has no previous close";
    EXPECT_TRUE(table.Subtotals[1].DayProfit.Partial);
    EXPECT_FALSE(table.Subtotals[1].DayProfit.Value);
}

TEST(PositionTableTest, aWarrantWithItsPreviousCloseCompletesTheDaySums) {
    TStockTable stocks = TwoUnderlyings();
    stocks[2].ZRSPJ = 1.300;
    const TPositionTable table = PositionTable(stocks, 4, Today);
    EXPECT_NEAR(*table.Subtotals[1].DayProfit.Value, 50, 1e-6);
    EXPECT_FALSE(table.Subtotals[1].DayProfit.Partial);
    EXPECT_NEAR(*table.Total.DayProfit.Value, 56 + 204 + 50, 1e-6);
    EXPECT_FALSE(table.Total.DayProfit.Partial);
    const QList<TPositionLine> lines = PositionLines(table, false);
    EXPECT_EQ(lines[3].Cells[int(TPositionColumn::DayProfit)], QStringLiteral("+50.00"));
    EXPECT_EQ(lines[5].Cells[int(TPositionColumn::DayProfit)], QStringLiteral("+310.00"));
}

TEST(PositionLinesTest, signsGainsInTextAndColourAndMarksPartialSums) {
    const QList<TPositionLine> lines = PositionLines(PositionTable(TwoUnderlyings(), 4, Today), false);
    ASSERT_EQ(lines.size(), 6); // two 510050 rows, their subtotal, the warrant, its subtotal, the total
    const auto cell = [&](int line, TPositionColumn column) { return lines[line].Cells[int(column)]; };
    const auto sign = [&](int line, TPositionColumn column) { return lines[line].Signs[int(column)]; };
    EXPECT_EQ(cell(0, TPositionColumn::MarketValue), QStringLiteral("1056.00"));
    EXPECT_EQ(cell(0, TPositionColumn::Profit), QStringLiteral("+96.00"));
    EXPECT_EQ(cell(0, TPositionColumn::ProfitPercent), QStringLiteral("+10.00%"));
    EXPECT_EQ(sign(0, TPositionColumn::Profit), 1);
    EXPECT_EQ(sign(0, TPositionColumn::MarketValue), 0);
    EXPECT_EQ(cell(1, TPositionColumn::Quantity), QStringLiteral("-3"));
    EXPECT_EQ(cell(1, TPositionColumn::MarketValue), QStringLiteral("-5496.00"));
    EXPECT_EQ(cell(1, TPositionColumn::Price), QStringLiteral("0.1832"));
    EXPECT_EQ(cell(1, TPositionColumn::Margin), QStringLiteral("—")) << "no fund close";
    EXPECT_EQ(cell(2, TPositionColumn::Code), QStringLiteral("小计"));
    EXPECT_EQ(cell(2, TPositionColumn::Name), QStringLiteral("510050 50ETF"));
    EXPECT_EQ(cell(2, TPositionColumn::DayProfit), QStringLiteral("+260.00"));
    EXPECT_EQ(cell(3, TPositionColumn::Price), QStringLiteral("1.350"));
    EXPECT_EQ(cell(3, TPositionColumn::DayProfit), QStringLiteral("—"));
    EXPECT_EQ(cell(3, TPositionColumn::Margin), QString()) << "a warrant has no margin";
    EXPECT_EQ(cell(3, TPositionColumn::DeltaShares), QString()) << "model off";
    EXPECT_EQ(cell(5, TPositionColumn::Code), QStringLiteral("合计"));
    EXPECT_EQ(cell(5, TPositionColumn::DayProfit), QStringLiteral("+260.00*"));
    EXPECT_EQ(cell(5, TPositionColumn::Margin), QStringLiteral("—")) << "due, and none known";
    EXPECT_EQ(lines[5].Kind, TPositionLine::TKind::Total);
}

TEST(PositionLinesTest, aLossIsNegativeAndZeroHasNoSign) {
    TStockTable stocks;
    stocks[0] = Row({.quantity = 1, .cost = 0.06, .last = 0.0528, .settlement = 0.0528});
    const QList<TPositionLine> lines = PositionLines(PositionTable(stocks, 1, Today), true);
    EXPECT_EQ(lines[0].Cells[int(TPositionColumn::Profit)], QStringLiteral("-72.00"));
    EXPECT_EQ(lines[0].Signs[int(TPositionColumn::Profit)], -1);
    EXPECT_EQ(lines[0].Cells[int(TPositionColumn::DayProfit)], QStringLiteral("0.00"));
    EXPECT_EQ(lines[0].Signs[int(TPositionColumn::DayProfit)], 0);
    EXPECT_EQ(lines[0].Cells[int(TPositionColumn::DeltaShares)], QStringLiteral("—")) << "model on, no sigma";
}

} // namespace
