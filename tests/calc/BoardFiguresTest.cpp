// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/BoardFigures.h"
#include "calc/ImpliedVolatility.h"
#include "calc/OptionBoard.h"
#include "common/DateText.h"
#include "common/TradingSessions.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>

namespace {

const QDate Expiry(2027, 3, 24);

QDateTime Beijing(const QDate &day, int hour, int minute = 0) { return BeijingMoment(day, QTime(hour, minute)); }

TStockInfo Contract(const QString &code, bool call, double strike, double last, double settlement = 0.08) {
    TStockInfo row;
    row.QZCode = code;
    row.GPCode = QStringLiteral("510050");
    row.QZLX = call ? 0 : 1;
    row.XQJG = strike;
    row.XQRQ = ToDateTime(QDateTime(Expiry, QTime(0, 0)));
    row.ZXQZJG = last;
    row.HYQJSJ = settlement;
    row.BDQSPJ = 2.94;
    return row;
}

TBoardInputs Inputs(const QDateTime &now = Beijing(QDate(2027, 3, 1), 10)) {
    TBoardInputs inputs;
    inputs.FundLast = 2.951;
    inputs.Rate = 0.015;
    inputs.Now = now;
    return inputs;
}

TContractBook Book(std::optional<double> bid, std::optional<qint64> bidSize, std::optional<double> ask,
                   std::optional<qint64> askSize, std::optional<qint64> volume) {
    TContractBook book;
    book.Bid = bid;
    book.BidSize = bidSize;
    book.Ask = ask;
    book.AskSize = askSize;
    book.Volume = volume;
    return book;
}

TContractBook Traded(TContractBook book, bool traded) {
    book.Traded = traded;
    return book;
}

} // namespace

struct TYearsCase {
    const char *Name;
    QDateTime Now;
    std::optional<double> Years;
};

class BoardYearsTest : public testing::TestWithParam<TYearsCase> {};

TEST_P(BoardYearsTest, countsCalendarDaysThenTheHoursToTheExpiryDaysClose) {
    const std::optional<double> years = BoardYears(Expiry, GetParam().Now);
    ASSERT_EQ(years.has_value(), GetParam().Years.has_value());
    if (years)
        EXPECT_NEAR(*years, *GetParam().Years, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, BoardYearsTest,
    testing::Values(
        TYearsCase{"daysBefore", Beijing(QDate(2027, 3, 1), 14, 59), 23 / 365.0},
        // 23:30 UTC on 1 March is 07:30 on 2 March in Beijing: the Beijing date counts.
        TYearsCase{"beijingDate", QDateTime(QDate(2027, 3, 1), QTime(23, 30), Qt::UTC), 22 / 365.0},
        TYearsCase{"expiryMorning", Beijing(Expiry, 10), 5.0 / (365 * 24)},
        TYearsCase{"expiryLastMinute", Beijing(Expiry, 14, 59), 1.0 / (365 * 24 * 60)},
        TYearsCase{"expiryClose", Beijing(Expiry, 15), std::nullopt},
        TYearsCase{"expiryEvening", Beijing(Expiry, 20), std::nullopt},
        TYearsCase{"dayAfter", Beijing(Expiry.addDays(1), 10), std::nullopt}),
    [](const auto &info) { return std::string(info.param.Name); });

struct TPriceCase {
    const char *Name;
    TContractBook Book;
    double Last;
    TBoardPrice Used;
    double Price;
    TBoardVolatility Volatility;
    const char *Text; // the volatility cell, when not a number
};

class BoardPriceTest : public testing::TestWithParam<TPriceCase> {};

TEST_P(BoardPriceTest, solvesFromTheMidElseTodaysLastElseNothing) {
    const TPriceCase &c = GetParam();
    const TStockInfo row = Contract(QStringLiteral("10009005"), true, 2.9, c.Last);
    const TContractFigures figures = BoardContractFigures(row, c.Book, Inputs());
    EXPECT_EQ(figures.PriceUsed, c.Used);
    EXPECT_NEAR(figures.Price, c.Price, 1e-15);
    EXPECT_EQ(figures.Volatility, c.Volatility);
    const TBoardContract contract{row, c.Book, figures};
    if (c.Volatility == TBoardVolatility::Solved) {
        const TImpliedVolatility alone =
            ImpliedVolatility(true, 2.951, 2.9, 23 / 365.0, 0.015, figures.Price);
        EXPECT_DOUBLE_EQ(figures.Sigma, alone.Sigma);
        // The Greeks at the contract's own volatility.
        ASSERT_TRUE(figures.Greeks);
        const TOptionGreeks expected = BlackScholesGreeks(true, 2.951, 2.9, 23 / 365.0, 0.015, alone.Sigma);
        EXPECT_DOUBLE_EQ(figures.Greeks->Delta, expected.Delta);
        EXPECT_DOUBLE_EQ(figures.Greeks->Vega, expected.Vega);
        EXPECT_DOUBLE_EQ(figures.Greeks->Theta, expected.Theta);
        EXPECT_EQ(BoardCellText(contract, TBoardColumn::Delta), QString::number(expected.Delta, 'f', 4));
    } else {
        EXPECT_FALSE(figures.Greeks);
        EXPECT_EQ(BoardCellText(contract, TBoardColumn::Volatility), QString::fromUtf8(c.Text));
        EXPECT_EQ(BoardCellText(contract, TBoardColumn::Delta), QStringLiteral("—"));
    }
    const QString tip = BoardCellToolTip(contract, TBoardColumn::Volatility);
    EXPECT_TRUE(tip.contains(c.Used == TBoardPrice::Mid    ? u"中间价"
                             : c.Used == TBoardPrice::Last ? u"最新价"
                                                           : u"无可用价格"))
        << tip.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Books, BoardPriceTest,
    testing::Values(
        TPriceCase{"mid", Book(0.0838, 22, 0.0842, 20, 1548), 0.0845, TBoardPrice::Mid, 0.084, TBoardVolatility::Solved, ""},
        // A side without a size is no quote to trade on: the last of a contract that traded.
        TPriceCase{"bidWithoutSize", Book(0.0838, std::nullopt, 0.0842, 20, 1548), 0.0845, TBoardPrice::Last, 0.0845,
                   TBoardVolatility::Solved, ""},
        TPriceCase{"oneSided", Book(std::nullopt, std::nullopt, 0.0842, 20, 3), 0.0841, TBoardPrice::Last, 0.0841,
                   TBoardVolatility::Solved, ""},
        // No trade today: the last is yesterday's settlement and solves nothing.
        TPriceCase{"noTrade", Book(std::nullopt, std::nullopt, 0.0842, 20, 0), 0.08, TBoardPrice::None, 0,
                   TBoardVolatility::NoPrice, "—"},
        TPriceCase{"noVolumeGiven", Book(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt), 0.08,
                   TBoardPrice::None, 0, TBoardVolatility::NoPrice, "—"},
        // An Eastmoney row without f5: the source's word on whether it traded decides.
        TPriceCase{"tradedWithoutVolume", Traded(Book(0.0838, std::nullopt, 0.0842, std::nullopt, std::nullopt), true),
                   0.0845, TBoardPrice::Last, 0.0845, TBoardVolatility::Solved, ""},
        TPriceCase{"untradedWithoutVolume", Traded(Book(0.0838, std::nullopt, 0.0842, std::nullopt, std::nullopt), false),
                   0.08, TBoardPrice::None, 0, TBoardVolatility::NoPrice, "—"},
        // A volume given outweighs the flag.
        TPriceCase{"volumeZeroOutweighsTraded", Traded(Book(std::nullopt, std::nullopt, 0.0842, 20, 0), true), 0.08,
                   TBoardPrice::None, 0, TBoardVolatility::NoPrice, "—"},
        // Below the exercise value S - K e^(-rT) = 0.0524: outside the no-arbitrage bounds.
        TPriceCase{"belowBounds", Book(0.0300, 5, 0.0310, 5, 10), 0.03, TBoardPrice::Mid, 0.0305,
                   TBoardVolatility::NoSolution, "无解"}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST(BoardFiguresTest, afterTheExpiryDaysCloseTheContractShowsADash) {
    const TStockInfo row = Contract(QStringLiteral("10009005"), true, 2.9, 0.0512);
    const TContractBook book = Book(0.051, 5, 0.0514, 5, 100);
    const TBoardContract before{row, book, BoardContractFigures(row, book, Inputs(Beijing(Expiry, 14)))};
    const TBoardContract after{row, book, BoardContractFigures(row, book, Inputs(Beijing(Expiry, 15, 1)))};
    EXPECT_EQ(before.Figures.Volatility, TBoardVolatility::Solved);
    EXPECT_EQ(after.Figures.Volatility, TBoardVolatility::NoTime);
    for (const TBoardColumn column : {TBoardColumn::Volatility, TBoardColumn::Delta, TBoardColumn::Theta})
        EXPECT_EQ(BoardCellText(after, column), QStringLiteral("—"));
}

TEST(OptionBoardTest, theLimitsCheckFlagsAMadeUpDisagreement) {
    // Velmora's rule on settlement 0.08, fund close 2.94, strike 2.9: call rise
    // max(0.0147, min(2.98, 2.94) x 0.1) = 0.294, fall 0.294: 0.374 and 0.0001.
    const QList<TStockInfo> calls = {Contract(QStringLiteral("10009005"), true, 2.9, 0.084),
                                     Contract(QStringLiteral("10009006"), true, 2.95, 0.06, 0.05)};
    const QList<TStockInfo> puts = {Contract(QStringLiteral("10009105"), false, 2.9, 0.03, 0.04)};
    QHash<QString, TContractBook> books;
    books[QStringLiteral("10009005")].UpperLimit = 0.374;
    books[QStringLiteral("10009005")].LowerLimit = 0.0001;
    books[QStringLiteral("10009006")].UpperLimit = 0.3430; // min(2U - K, U) x p = 0.293
    books[QStringLiteral("10009006")].LowerLimit = 0.0001;
    books[QStringLiteral("10009105")].UpperLimit = 0.3220; // made up: the rule gives 0.04 + 0.286 = 0.326
    books[QStringLiteral("10009105")].LowerLimit = 0.0001;
    const TOptionBoard board = BuildOptionBoard(calls, puts, books, Inputs());
    EXPECT_EQ(board.LimitsChecked, 3);
    EXPECT_EQ(board.LimitsAgreeing, 2);
    EXPECT_EQ(board.LimitsSummary(), QStringLiteral("涨跌停价与交易所一致：2/3，不一致的合约：10009105"));
    const TBoardContract &put = *board.Lines[0].Put;
    EXPECT_EQ(BoardLimitsCheckText(put), QStringLiteral("不一致"));
    EXPECT_EQ(BoardCellToolTip(put, TBoardColumn::UpperLimit),
              QStringLiteral("与交易所不一致：交易所 0.3220，Velmora 按规则算得 0.3260"));
    EXPECT_EQ(BoardLimitsCheckText(*board.Lines[0].Call), QStringLiteral("一致"));

    books.remove(QStringLiteral("10009105"));
    const TOptionBoard agreeing = BuildOptionBoard(calls, puts, books, Inputs());
    EXPECT_EQ(agreeing.LimitsSummary(), QStringLiteral("涨跌停价与交易所一致：2/2"));
    EXPECT_EQ(BoardLimitsCheckText(*agreeing.Lines[0].Put), QString()); // no published limits: unchecked
}

TEST(OptionBoardTest, adjustedContractsGetLinesOfTheirOwnAfterTheStandardOnes) {
    const QList<TStockInfo> calls = {Contract(QStringLiteral("10009004"), true, 2.85, 0.12),
                                     Contract(QStringLiteral("10009005"), true, 2.9, 0.084),
                                     Contract(QStringLiteral("10009050"), true, 2.9, 0.086),
                                     Contract(QStringLiteral("10009006"), true, 2.95, 0.06)};
    const QList<TStockInfo> puts = {Contract(QStringLiteral("10009105"), false, 2.9, 0.03)};
    QHash<QString, TContractBook> books;
    books[QStringLiteral("10009050")].Adjustment = QStringLiteral("A");
    books[QStringLiteral("10009050")].ContractUnit = 10226;
    const TOptionBoard board = BuildOptionBoard(calls, puts, books, Inputs());
    ASSERT_EQ(board.Lines.size(), 4);
    EXPECT_EQ(board.Lines[1].Call->Row.QZCode, "10009005");
    EXPECT_EQ(board.Lines[1].Put->Row.QZCode, "10009105");
    EXPECT_TRUE(board.Lines[3].Adjusted);
    EXPECT_EQ(board.Lines[3].Call->Row.QZCode, "10009050");
    EXPECT_FALSE(board.Lines[3].Put);
    EXPECT_EQ(BoardStrikeText(board.Lines[3]), QStringLiteral("2.900 A 10226"));
    EXPECT_EQ(BoardStrikeText(board.Lines[0]), QStringLiteral("2.850"));
    EXPECT_EQ(board.NearestLine, 2); // 2.95 is nearest the fund's 2.951
    EXPECT_TRUE(board.Lines[0].Call->Figures.InTheMoney);
    EXPECT_FALSE(board.Lines[1].Put->Figures.InTheMoney);
}
