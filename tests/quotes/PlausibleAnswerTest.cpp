// SPDX-License-Identifier: GPL-3.0-or-later
// The client checks each answer again against the plausible prices of its row's kind: a number
// no such price can be is a failed request, whose reason shows it as the server sent it.

#include "QtPrinters.h"
#include "quotes/QuoteAnswer.h"
#include "quotes/QuoteClient.h"
#include "quotes/QuoteFailureText.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace {

enum class Side { Warrant, Underlying };

using Reason = std::string;

struct AnswerRow {
    const char *name;
    qint32 SFLX;
    Side side;
    const char *answer; // the body as the server sent it
    std::variant<double, Reason> expected;
};

class PlausibleAnswerTest : public ::testing::TestWithParam<AnswerRow> {};

TEST_P(PlausibleAnswerTest, shouldTakeOnlyAPriceTheRowsKindCanHave) {
    const AnswerRow &row = GetParam();
    const TInstrumentKind &kind = KindOf(row.SFLX);
    const TQuoteClient client(QStringLiteral("http://127.0.0.1:8765"), QStringLiteral("answer.txt"));

    TQuoteResult result = ReadQuoteAnswer(QByteArray(row.answer));
    RefuseImplausiblePrice(result, row.side == Side::Warrant ? kind.Prices : kind.UnderlyingPrices);

    if (const double *price = std::get_if<double>(&row.expected)) {
        EXPECT_EQ(result.Failure, TQuoteFailure::None) << QuoteFailureText(result, client).toStdString();
        EXPECT_DOUBLE_EQ(result.Price, *price);
    } else {
        EXPECT_EQ(QuoteFailureText(result, client).toStdString(), std::get<Reason>(row.expected));
        EXPECT_EQ(result.Price, 0);
    }
    EXPECT_EQ(result.Answer.toStdString(), row.answer) << "the stored answer is kept whole";
}

// Warrants and options up to 1e4 from their ticks (0.001, an option's 0.0001), stocks and
// funds up to 1e6 from theirs (a Shanghai or Shenzhen stock's 0.01, a fund's or Hong Kong's 0.001).
INSTANTIATE_TEST_SUITE_P(
    Answers, PlausibleAnswerTest,
    ::testing::Values(
        AnswerRow{"Huge", ShanghaiRule, Side::Warrant, "1E308\r\n", Reason("行情服务器返回的价格不合理：1E308")},
        AnswerRow{"HugeAsWritten", ShanghaiRule, Side::Warrant, " 1e308\n", Reason("行情服务器返回的价格不合理：1e308")},
        AnswerRow{"Denormal", ShanghaiRule, Side::Warrant, "4.9E-324\r\n",
                  Reason("行情服务器返回的价格不合理：4.9E-324")},
        AnswerRow{"TenToTheTwenty", ShenzhenRule, Side::Underlying, "1E20\r\n",
                  Reason("行情服务器返回的价格不合理：1E20")},
        AnswerRow{"Infinite", ShanghaiRule, Side::Warrant, "INF\r\n",
                  Reason("行情服务器 http://127.0.0.1:8765 的应答不是数字：“INF”")},
        AnswerRow{"Zero", ShanghaiRule, Side::Warrant, "0\r\n", Reason("行情服务器返回 0")},
        AnswerRow{"Negative", HongKongRule, Side::Warrant, "-1.5\r\n", Reason("行情服务器返回 -1.5")},
        AnswerRow{"WarrantBelowTick", ShanghaiRule, Side::Warrant, "0.0009\r\n",
                  Reason("行情服务器返回的价格不合理：0.0009")},
        AnswerRow{"WarrantAtTick", ShanghaiRule, Side::Warrant, "0.001\r\n", 0.001},
        AnswerRow{"WarrantBelowCeiling", ShenzhenRule, Side::Warrant, "9999.999\r\n", 9999.999},
        AnswerRow{"WarrantAtCeiling", ShenzhenRule, Side::Warrant, "10000\r\n",
                  Reason("行情服务器返回的价格不合理：10000")},
        AnswerRow{"StockBelowTick", ShanghaiRule, Side::Underlying, "0.009\r\n",
                  Reason("行情服务器返回的价格不合理：0.009")},
        AnswerRow{"StockAtTick", ShanghaiRule, Side::Underlying, "0.01\r\n", 0.01},
        AnswerRow{"StockBelowCeiling", ShenzhenRule, Side::Underlying, "999999.99\r\n", 999999.99},
        AnswerRow{"StockAtCeiling", ShenzhenRule, Side::Underlying, "1000000\r\n",
                  Reason("行情服务器返回的价格不合理：1000000")},
        AnswerRow{"OptionBelowTick", EtfOptionRule, Side::Warrant, "0.00009\r\n",
                  Reason("行情服务器返回的价格不合理：0.00009")},
        AnswerRow{"OptionAtTick", EtfOptionRule, Side::Warrant, "0.0001\r\n", 0.0001},
        AnswerRow{"OptionAtCeiling", EtfOptionRule, Side::Warrant, "10000\r\n",
                  Reason("行情服务器返回的价格不合理：10000")},
        AnswerRow{"FundAtTick", EtfOptionRule, Side::Underlying, "0.001\r\n", 0.001},
        AnswerRow{"FundBelowTick", EtfOptionRule, Side::Underlying, "0.0009\r\n",
                  Reason("行情服务器返回的价格不合理：0.0009")},
        AnswerRow{"HongKongWarrantAtTick", HongKongRule, Side::Warrant, "0.001\r\n", 0.001},
        AnswerRow{"HongKongIndex", HongKongRule, Side::Underlying, "20345.67\r\n", 20345.67},
        AnswerRow{"HongKongIndexAtCeiling", HongKongRule, Side::Underlying, "1000000\r\n",
                  Reason("行情服务器返回的价格不合理：1000000")}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
