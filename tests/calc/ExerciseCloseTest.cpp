// SPDX-License-Identifier: GPL-3.0-or-later
// Expired held contracts valued at the underlying's unadjusted closes: the close on the exercise
// date (mainland), the five closes before expiry (Hong Kong), else the last price, as the note says.

#include "calc/ExerciseClose.h"
#include "calc/PositionLines.h"
#include "calc/Positions.h"
#include "common/InstrumentKind.h"

#include <gtest/gtest.h>

namespace {

const QDate Exercise(2026, 4, 22); // a Wednesday
const QDate Today(2026, 4, 24);

double Day(const QDate &date) {
    return double(QDate(1899, 12, 30).daysTo(date));
}

TStockInfo Expired(qint32 SFLX, qint32 QZLX, double K, double A, const char *underlying, double last) {
    TStockInfo stock;
    stock.QZCode = QStringLiteral("10011234");
    stock.GPCode = QString::fromLatin1(underlying);
    stock.SFLX = SFLX;
    stock.QZLX = QZLX;
    stock.XQJG = K;
    stock.XQBL = A;
    stock.XQRQ = Day(Exercise);
    stock.CCSL = 1;
    stock.HYDW = 10000;
    stock.CBJ = 0.05;
    stock.ZXQZJG = 0.01;
    stock.ZXGPJG = last;
    return stock;
}

// Unadjusted closes on the trading days from `first` on, one per weekday.
std::vector<TDailyClose> Closes(const QDate &first, std::initializer_list<double> closes) {
    std::vector<TDailyClose> days;
    QDate day = first;
    for (const double close : closes) {
        while (day.dayOfWeek() >= Qt::Saturday)
            day = day.addDays(1);
        days.push_back({day, close});
        day = day.addDays(1);
    }
    return days;
}

struct ExerciseCase {
    const char *name;
    TStockInfo stock;
    std::vector<TDailyClose> closes;
    bool fetched; // the underlying's closes came
    double perUnit;
    const char *note;
};

void PrintTo(const ExerciseCase &c, std::ostream *os) { *os << c.name; }

const TStockInfo MainlandCall = Expired(EtfOptionRule, 0, 3.0, 1, "510050", 2.9);
const TStockInfo HongKongCall = Expired(HongKongRule, 0, 100, 0.1, "00700", 90);

const ExerciseCase ExerciseCases[] = {
    {"mainland: the close on the exercise date", MainlandCall, Closes(QDate(2026, 4, 20), {3.05, 3.08, 3.10, 2.70}), true,
     0.1, "已到期：行权价值按行权日收盘价 3.1000"},
    {"mainland put out of the money at that close", Expired(EtfOptionRule, 1, 3.0, 1, "510050", 2.9),
     Closes(QDate(2026, 4, 20), {3.05, 3.08, 3.10}), true, 0, "已到期：行权价值按行权日收盘价 3.1000"},
    {"mainland: no bar on the exercise date (suspended)", MainlandCall, Closes(QDate(2026, 4, 16), {3.05, 3.08, 3.09, 3.12}),
     true, 0, "已到期：行权价值按最新价 2.9000（无行权日收盘价）"},
    {"mainland: no history came", MainlandCall, {}, false, 0, "已到期：行权价值按最新价 2.9000（无行权日收盘价）"},
    // 04-15 to 04-21: 101..105 average 103; the expiry day's own close is not one of the five.
    {"Hong Kong: the five closes before expiry", HongKongCall, Closes(QDate(2026, 4, 14), {80, 101, 102, 103, 104, 105, 150}),
     true, 0.3, "已到期：行权价值按到期前五日收盘均价 103.000"},
    {"Hong Kong: four closes before expiry only", HongKongCall, Closes(QDate(2026, 4, 16), {102, 103, 104, 105, 150}), true,
     0, "已到期：行权价值按最新价 90.000（无行权日收盘价）"},
    {"Hong Kong put out of the money at the average", Expired(HongKongRule, 1, 100, 0.1, "00700", 90),
     Closes(QDate(2026, 4, 15), {101, 102, 103, 104, 105}), true, 0, "已到期：行权价值按到期前五日收盘均价 103.000"},
};

class ExerciseCloseTest : public testing::TestWithParam<ExerciseCase> {};

TEST_P(ExerciseCloseTest, valuesTheExpiredRowAndSaysAtWhat) {
    const ExerciseCase &c = GetParam();
    TExerciseCloses closes;
    if (c.fetched)
        closes.insert(UnderlyingSymbol(c.stock), c.closes);
    const TPositionInputs inputs{.Today = Today, .Model = std::nullopt, .ExerciseClose = ExerciseCloseFrom(closes)};

    const TPosition position = ValuePosition(c.stock, 0, inputs);

    ASSERT_TRUE(position.Expired);
    EXPECT_NEAR(position.Price, c.perUnit, 1e-12);
    EXPECT_EQ(PositionNote(position), QString::fromUtf8(c.note));
}

INSTANTIATE_TEST_SUITE_P(Cases, ExerciseCloseTest, testing::ValuesIn(ExerciseCases));

TEST(ExpiredUnderlyingsTest, namesEachUnderlyingOfAnExpiredHeldRowOnceWithTheDaysBackToIt) {
    TStockTable stocks;
    stocks[0] = MainlandCall;
    stocks[1] = MainlandCall;
    stocks[1].XQRQ = Day(Exercise.addDays(-30)); // the earlier expiry needs the longer history
    stocks[2] = HongKongCall;
    stocks[2].CCSL = 0;                          // watched, not held
    stocks[3] = HongKongCall;
    stocks[3].XQRQ = Day(Today);                 // not expired yet
    stocks[4] = Expired(ShanghaiRule, 0, 5, 1, "600019", 6);
    stocks[4].XQRQ = Day(Today.addYears(-10));   // longer ago than one request reaches

    const QHash<QString, int> needed = ExpiredUnderlyings(stocks, 5, Today);

    EXPECT_EQ(needed, (QHash<QString, int>{{UnderlyingSymbol(stocks[0]), 32 + 10},
                                           {UnderlyingSymbol(stocks[4]), ExerciseHistoryMostDays}}));
    EXPECT_EQ(UnderlyingSymbol(stocks[0]), QStringLiteral("510050.ss"));
    EXPECT_TRUE(ExpiredUnderlyings(stocks, 0, Today).isEmpty()) << "an ordinary list asks nothing";
}

} // namespace
