// SPDX-License-Identifier: GPL-3.0-or-later
// The services' answers about exchange-traded fund options and their funds, pinned with
// recorded answer bodies (made up, internally consistent) in tests/quoted/answers.

#include "quoted/upstream/GatewaySymbol.h"
#include "quoted/upstream/SinaOptionChain.h"
#include "quoted/upstream/UpstreamSource.h"

#include <gtest/gtest.h>

#include <QFile>

#include <optional>
#include <string>

namespace {

QByteArray Answer(const char *name) {
    QFile file(QStringLiteral(QUOTED_ANSWERS_DIR "/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

using Kind = TSymbolQuote::TKind;

struct Terms {
    bool call;
    double strike;
    const char *expiry;
    const char *underlying;
};

struct OptionRow {
    const char *name;
    const char *source;
    const char *answer;
    const char *symbol;
    Kind kind;
    double price = 0;                 // for Kind::Price
    std::optional<double> previous{}; // previous settlement (close for a fund)
    const char *shortName = "";
    std::optional<Terms> terms{};
};

class OptionParserTest : public ::testing::TestWithParam<OptionRow> {};

TEST_P(OptionParserTest, shouldReadThePriceThePreviousPriceAndTheTerms) {
    const OptionRow &row = GetParam();
    const auto source = MakeUpstreamSource(QString::fromLatin1(row.source), QStringLiteral("http://127.0.0.1:1"));
    const TGatewaySymbol symbol = *ParseGatewaySymbol(QString::fromLatin1(row.symbol));

    const TUpstreamAnswer answer = source->Read(Answer(row.answer), {symbol});

    ASSERT_FALSE(answer.Failure.has_value()) << answer.Failure->toStdString();
    const TSymbolQuote quote = answer.Quotes.value(symbol.Symbol);
    ASSERT_EQ(quote.Kind, row.kind) << quote.Reason.toStdString();
    if (row.kind != Kind::Price) {
        EXPECT_FALSE(quote.Reason.isEmpty());
        return;
    }
    EXPECT_DOUBLE_EQ(quote.Price, row.price);
    EXPECT_EQ(quote.Previous, row.previous);
    EXPECT_EQ(quote.Name.toStdString(), row.shortName);
    ASSERT_EQ(quote.Terms.has_value(), row.terms.has_value());
    if (row.terms) {
        EXPECT_EQ(quote.Terms->Call, row.terms->call);
        EXPECT_DOUBLE_EQ(quote.Terms->Strike, row.terms->strike);
        EXPECT_EQ(quote.Terms->Expiry.toStdString(), row.terms->expiry);
        EXPECT_EQ(quote.Terms->UnderlyingCode.toStdString(), row.terms->underlying);
        EXPECT_FALSE(quote.Terms->ContractUnit.has_value());
    }
}

const Terms Call2600{true, 2.6, "2026-12-23", "510050"};
const Terms Put2000{false, 2.0, "2026-12-23", "159915"};

INSTANTIATE_TEST_SUITE_P(
    Answers, OptionParserTest,
    ::testing::Values(
        OptionRow{"SinaTraded", "sina", "sina-option-lines.txt", "10008123.ss", Kind::Price, 0.1301, 0.1234,
                  "50ETF购12月2600", Call2600},
        // No trade yet: the previous settlement (field 44), not the previous close (field 8), never 0.
        OptionRow{"SinaNoTradeYet", "sina", "sina-option-lines.txt", "10008124.ss", Kind::Price, 0.0712, 0.0712,
                  "50ETF购12月2700", Terms{true, 2.7, "2026-12-23", "510050"}},
        // After a distribution the strike is field 7's, whatever the name or trading code say.
        OptionRow{"SinaAdjustedStrike", "sina", "sina-option-lines.txt", "10008126.ss", Kind::Price, 0.238, 0.231,
                  "50ETF购12月2451A", Terms{true, 2.451, "2026-12-23", "510050"}},
        OptionRow{"SinaShenzhenPut", "sina", "sina-option-lines.txt", "90005043.sz", Kind::Price, 0.065, 0.07,
                  "创业板ETF沽12月2000", Put2000},
        OptionRow{"SinaUnknown", "sina", "sina-option-lines.txt", "10000001.ss", Kind::Unknown},
        OptionRow{"SinaFundByTheStockReader", "sina", "sina-option-lines.txt", "510050.ss", Kind::Price, 2.655, 2.641,
                  "50ETF"},
        OptionRow{"SinaTruncatedLine", "sina", "sina-option-garbage.txt", "10008123.ss", Kind::Failed},
        OptionRow{"SinaNoPriceAtAll", "sina", "sina-option-garbage.txt", "10008124.ss", Kind::Failed},
        // A Shanghai fund under a Shenzhen contract: fields shifted or another line, never read.
        OptionRow{"SinaFundOfAnotherExchange", "sina", "sina-option-garbage.txt", "90005043.sz", Kind::Failed},
        OptionRow{"EastmoneyTraded", "eastmoney", "eastmoney-option-rows.json", "10008123.ss", Kind::Price, 0.1301,
                  0.1234, "50ETF购12月2600", Call2600},
        // "-": the previous settlement f28, not the previous close f18.
        OptionRow{"EastmoneyNoTradeYet", "eastmoney", "eastmoney-option-rows.json", "90005043.sz", Kind::Price, 0.07,
                  0.07, "创业板ETF沽12月2000", Put2000},
        OptionRow{"EastmoneyPriceWithoutFund", "eastmoney", "eastmoney-option-rows.json", "10008199.ss", Kind::Price,
                  0.0495, 0.049, "50ETF购12月3000"},
        OptionRow{"EastmoneyUnknown", "eastmoney", "eastmoney-option-rows.json", "10000001.ss", Kind::Unknown},
        // The Shenzhen number under Shanghai's market is another security.
        OptionRow{"EastmoneyOtherMarket", "eastmoney", "eastmoney-option-rows.json", "90005043.ss", Kind::Unknown},
        OptionRow{"EastmoneyFund", "eastmoney", "eastmoney-option-rows.json", "159915.sz", Kind::Price, 2.03, 2.012,
                  "创业板ETF"}),
    [](const auto &info) { return std::string(info.param.name); });

struct OptionRequestRow {
    const char *name;
    const char *source;
    const char *symbols; // comma-separated
    std::string target;
    QByteArray referer;
};

class OptionRequestTest : public ::testing::TestWithParam<OptionRequestRow> {};

TEST_P(OptionRequestTest, shouldAskForOptionsByEachServicesOwnKey) {
    const auto source = MakeUpstreamSource(QString::fromLatin1(GetParam().source), QStringLiteral("http://h"));
    QList<TGatewaySymbol> symbols;
    for (const QString &symbol : QString::fromLatin1(GetParam().symbols).split(u','))
        symbols << *ParseGatewaySymbol(symbol);

    const QNetworkRequest request = source->Request(symbols);

    EXPECT_EQ(request.url().toString(QUrl::FullyEncoded).toStdString(), GetParam().target);
    EXPECT_EQ(request.rawHeader("Referer"), GetParam().referer);
}

INSTANTIATE_TEST_SUITE_P(
    Services, OptionRequestTest,
    ::testing::Values(
        OptionRequestRow{"Sina", "sina", "10008123.ss,90005043.sz,510050.ss",
                         "http://h/list=CON_OP_10008123,CON_OP_90005043,sh510050", "https://stock.finance.sina.com.cn/"},
        OptionRequestRow{"Eastmoney", "eastmoney", "10008123.ss,91000001.sz,159915.sz",
                         "http://h/api/qt/ulist.np/get?fltt=2&invt=2&fields=f2,f12,f13,f14,f18,f124,f28,f161,f301,f331,f5,f31,f32,f108"
                         "&secids=10.10008123,12.91000001,0.159915",
                         {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(OptionSymbolTest, shouldTellOptionsAndFundsByTheirExchangesCodes) {
    struct Row {
        const char *symbol;
        bool option;
    };
    for (const Row row : {Row{"10008123.ss", true}, Row{"10012127.ss", true}, Row{"90005043.sz", true},
                          Row{"91999999.sz", true}, Row{"10008123.sz", false}, Row{"90005043.ss", false},
                          Row{"92000001.sz", false}, Row{"1000812.ss", false}, Row{"100081230.ss", false},
                          Row{"510050.ss", false}, Row{"159915.sz", false}, Row{"580000.ss", false}})
        EXPECT_EQ(ParseGatewaySymbol(QString::fromLatin1(row.symbol))->Kind == TSymbolKind::Option, row.option) << row.symbol;

    EXPECT_EQ(OptionSymbol(QStringLiteral("10008123"))->Symbol, "10008123.ss");
    EXPECT_EQ(OptionSymbol(QStringLiteral("91000001"))->Symbol, "91000001.sz");
    for (const char *code : {"", "1000812", "20008123", "10008123.ss", "1000812a"})
        EXPECT_FALSE(OptionSymbol(QString::fromLatin1(code))) << code;
    EXPECT_EQ(FundSymbol(QStringLiteral("588080"))->Symbol, "588080.ss");
    EXPECT_EQ(FundSymbol(QStringLiteral("159901"))->Symbol, "159901.sz");
    for (const char *code : {"600019", "000898", "51005", "5100500", "-10050"})
        EXPECT_FALSE(FundSymbol(QString::fromLatin1(code))) << code;
}

struct ChainRow {
    const char *name;
    const char *answer;
    const char *fund;
    const char *month;
    std::optional<std::string> failure;
    QStringList calls, puts;
};

class SinaOptionChainTest : public ::testing::TestWithParam<ChainRow> {};

TEST_P(SinaOptionChainTest, shouldListTheCallsAndPutsOfTheFundAndMonth) {
    const ChainRow &row = GetParam();
    const TSinaOptionChain chain(QStringLiteral("http://h/"));
    const TGatewaySymbol fund = *FundSymbol(QString::fromLatin1(row.fund));

    const TOptionChainCodes codes = chain.Read(Answer(row.answer), fund, QString::fromLatin1(row.month));

    EXPECT_EQ(codes.Failure.value_or(QString()).toStdString(), row.failure.value_or(""));
    EXPECT_EQ(codes.Calls, row.calls);
    EXPECT_EQ(codes.Puts, row.puts);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SinaOptionChainTest,
    ::testing::Values(ChainRow{"BothLists", "sina-option-lines.txt", "510050", "2612", {},
                               {"10008123", "10008124", "10008125", "10008126"}, {"10008133", "10008134"}},
                      ChainRow{"EmptyLists", "sina-option-lines.txt", "510050", "2701", {}, {}, {}},
                      ChainRow{"ListsMissing", "sina-option-lines.txt", "510300", "2612",
                               "应答中没有 OP_UP_5103002612", {}, {}},
                      // A Shanghai contract in a Shenzhen fund's list: another list, or fields shifted.
                      ChainRow{"ContractOfAnotherExchange", "sina-option-garbage.txt", "159915", "2612",
                               "应答中 OP_UP_1599152612 的内容无法识别", {}, {}},
                      ChainRow{"SysAuthFailed", "sina-sys-auth.txt", "510050", "2612", "拒绝访问（sys_auth=FAILED）",
                               {}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SinaOptionChainRequestTest, shouldAskForBothListsOfTheMonth) {
    const TSinaOptionChain chain(QStringLiteral("http://h/"));

    const QNetworkRequest request = chain.Request(*FundSymbol(QStringLiteral("159915")), QStringLiteral("2603"));

    EXPECT_EQ(request.url().toString(), "http://h/list=OP_UP_1599152603,OP_DOWN_1599152603");
    EXPECT_EQ(request.rawHeader("Referer"), "https://stock.finance.sina.com.cn/");
}

} // namespace
