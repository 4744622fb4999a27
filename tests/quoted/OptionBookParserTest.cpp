// SPDX-License-Identifier: GPL-3.0-or-later
// An option's book, volume, limits, flag and time as Sina's CON_OP_ line and Eastmoney's row give
// them, pinned with recorded answers (made up, internally consistent): every field only when the
// answer gives it, never 0 in its place.

#include "common/TradingSessions.h"
#include "quoted/upstream/UpstreamSource.h"

#include <gtest/gtest.h>

#include <QFile>

#include <optional>
#include <ostream>
#include <string>

// Shows a book in a failure's message.
void PrintTo(const TOptionBook &book, std::ostream *out) {
    const auto field = [out](const char *name, const auto &value) {
        *out << name << '=';
        if (value)
            *out << *value;
        else
            *out << "absent";
        *out << ' ';
    };
    field("bid", book.Bid);
    field("bidSize", book.BidSize);
    field("ask", book.Ask);
    field("askSize", book.AskSize);
    field("changePercent", book.ChangePercent);
    field("volume", book.Volume);
    field("openInterest", book.OpenInterest);
    field("upperLimit", book.UpperLimit);
    field("lowerLimit", book.LowerLimit);
    *out << "adjustment=" << book.Adjustment.value_or(QStringLiteral("absent")).toStdString() << ' ';
    field("traded", book.Traded);
}

namespace {

QByteArray Answer(const char *name) {
    QFile file(QStringLiteral(QUOTED_ANSWERS_DIR "/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

struct BookRow {
    const char *name;
    const char *source;
    const char *answer;
    const char *symbol;
    TOptionBook book;
    std::optional<QDateTime> time; // the quote's own time
};

class OptionBookParserTest : public ::testing::TestWithParam<BookRow> {};

TEST_P(OptionBookParserTest, shouldReadTheFieldsTheAnswerGivesAndNoOther) {
    const BookRow &row = GetParam();
    const auto source = MakeUpstreamSource(QString::fromLatin1(row.source), QStringLiteral("http://127.0.0.1:1"));
    const TGatewaySymbol symbol = *ParseGatewaySymbol(QString::fromLatin1(row.symbol));

    const TUpstreamAnswer answer = source->Read(Answer(row.answer), {symbol});

    ASSERT_FALSE(answer.Failure.has_value()) << answer.Failure->toStdString();
    const TSymbolQuote quote = answer.Quotes.value(symbol.Symbol);
    ASSERT_EQ(quote.Kind, TSymbolQuote::TKind::Price) << quote.Reason.toStdString();
    ASSERT_TRUE(quote.Book.has_value());
    EXPECT_EQ(*quote.Book, row.book);
    EXPECT_EQ(quote.Time, row.time);
}

const char *const SinaLines = "sina-option-lines.txt";
const char *const EastmoneyRows = "eastmoney-option-rows.json";
const QDateTime SinaTime = BeijingMoment(QDate(2026, 12, 16), QTime(10, 41, 7)).toUTC();

INSTANTIATE_TEST_SUITE_P(
    Answers, OptionBookParserTest,
    ::testing::Values(
        BookRow{"SinaTraded", "sina", SinaLines, "10009001.ss",
                TOptionBook{.Bid = 0.17, .Ask = 0.1705, .BidSize = 12, .AskSize = 8, .ChangePercent = 3.15,
                            .Volume = 1520, .OpenInterest = 8120, .UpperLimit = 0.4291, .LowerLimit = 0.0001,
                            .Adjustment = QStringLiteral("M"), .Traded = true},
                SinaTime},
        // Last price 0: no trade, a volume of 0 that is a real value, orders on both sides.
        BookRow{"SinaNoTrade", "sina", SinaLines, "10009002.ss",
                TOptionBook{.Bid = 0.118, .Ask = 0.124, .BidSize = 5, .AskSize = 3, .ChangePercent = 0,
                            .Volume = 0, .OpenInterest = 4210, .UpperLimit = 0.3782, .LowerLimit = 0.0001,
                            .Adjustment = QStringLiteral("M"), .Traded = false},
                SinaTime},
        BookRow{"SinaAdjusted", "sina", SinaLines, "10009013.ss",
                TOptionBook{.Bid = 0.0998, .Ask = 0.1008, .BidSize = 3, .AskSize = 2, .ChangePercent = -2.62,
                            .Volume = 22, .OpenInterest = 410, .UpperLimit = 0.3589, .LowerLimit = 0.0001,
                            .Adjustment = QStringLiteral("A"), .Traded = true},
                SinaTime},
        // No ask order (price and size 0) and an empty open interest: absent, not 0.
        BookRow{"SinaMissingFields", "sina", SinaLines, "10009004.ss",
                TOptionBook{.Bid = 0.082, .BidSize = 6, .ChangePercent = 2.75, .Volume = 310, .UpperLimit = 0.3282,
                            .LowerLimit = 0.0001, .Adjustment = QStringLiteral("M"), .Traded = true},
                SinaTime},
        // The list numbering's book: prices without sizes, no limits, no time, the flag from the name.
        BookRow{"EastmoneyTraded", "eastmoney", EastmoneyRows, "10009001.ss",
                TOptionBook{.Bid = 0.17, .Ask = 0.1705, .Volume = 1520, .OpenInterest = 8120,
                            .Adjustment = QStringLiteral("M"), .Traded = true}},
        BookRow{"EastmoneyNoTrade", "eastmoney", EastmoneyRows, "10009002.ss",
                TOptionBook{.Bid = 0.118, .Ask = 0.124, .Volume = 0, .OpenInterest = 4210,
                            .Adjustment = QStringLiteral("M"), .Traded = false}},
        BookRow{"EastmoneyAdjusted", "eastmoney", EastmoneyRows, "10009003.ss",
                TOptionBook{.Bid = 0.166, .Ask = 0.1675, .Volume = 85, .OpenInterest = 960,
                            .Adjustment = QStringLiteral("A"), .Traded = true}},
        BookRow{"EastmoneyMissingFields", "eastmoney", EastmoneyRows, "10009004.ss",
                TOptionBook{.Bid = 0.082, .Volume = 310, .Adjustment = QStringLiteral("M"), .Traded = true}},
        // A row without the book's fields at all (an older recording): only what its price tells.
        BookRow{"EastmoneyNoBookFields", "eastmoney", EastmoneyRows, "10008124.ss",
                TOptionBook{.Adjustment = QStringLiteral("M"), .Traded = false}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
