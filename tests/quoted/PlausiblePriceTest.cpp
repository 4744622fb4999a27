// SPDX-License-Identifier: GPL-3.0-or-later
// A service's price is plausible for its symbol's kind or no price at all, in every service's
// reader; a statement given twice for one key makes the answer unreadable for that key. The
// answers are made up in the recorded answers' formats (tests/quoted/answers).

#include "quoted/upstream/UpstreamSource.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <optional>
#include <string>
#include <variant>

namespace {

// A Tencent, Sina or Eastmoney answer for one symbol, with its last and previous price fields
// as given (a JSON value for Eastmoney).
QByteArray AnswerFor(const QString &source, const TGatewaySymbol &symbol, const QString &last,
                     const QString &previous) {
    if (source == u"tencent") {
        const QString key = symbol.Kind == TSymbolKind::HongKong ? QStringLiteral("r_") + symbol.Prefixed()
                                                                  : symbol.Prefixed();
        return QStringLiteral("v_%1=\"1~name~%2~%3~%4~6.47~182345\";\n").arg(key, symbol.Code, last, previous).toLatin1();
    }
    if (source == u"sina") {
        QStringList fields(47, QStringLiteral("0"));
        QString key = symbol.Prefixed();
        if (symbol.Kind == TSymbolKind::StockOrFund) {
            fields = fields.mid(0, 32);
            fields[0] = QStringLiteral("name");
            fields[2] = previous;
            fields[3] = last;
            fields[30] = QStringLiteral("2024-01-05");
            fields[31] = QStringLiteral("14:30:12");
        } else if (symbol.Kind == TSymbolKind::HongKong) {
            key = QStringLiteral("rt_") + key;
            fields = fields.mid(0, 19);
            fields[1] = QStringLiteral("name");
            fields[3] = previous;
            fields[6] = last;
            fields[17] = QStringLiteral("2026/02/10");
            fields[18] = QStringLiteral("10:41:07");
        } else {
            key = QStringLiteral("CON_OP_") + symbol.Code;
            fields[2] = last;
            fields[7] = QStringLiteral("2.6000");
            fields[32] = QStringLiteral("2026-12-16 10:41:07");
            fields[36] = QStringLiteral("510050");
            fields[37] = QStringLiteral("50ETF C 2600");
            fields[44] = previous;
            fields[45] = QStringLiteral("C");
            fields[46] = QStringLiteral("2026-12-23");
        }
        return QStringLiteral("var hq_str_%1=\"%2\";\n").arg(key, fields.join(u',')).toLatin1();
    }
    const QString secid = EastmoneySecid(symbol);
    return QStringLiteral(R"({"rc":0,"data":{"total":1,"diff":[{"f2":%1,"f12":"%2","f13":%3,"f14":"name","f18":%4,"f28":%4}]}})")
        .arg(last, symbol.Code, secid.section(u'.', 0, 0), previous)
        .toLatin1();
}

// The services whose readers are asked for Kind.
QStringList ServicesOf(TSymbolKind Kind) {
    QStringList names;
    for (const TQuoteService &service : QuoteServices())
        if (service.Kinds.contains(Kind))
            names << service.Name;
    return names;
}

using Reason = std::string;

struct PlausibleRow {
    const char *name;
    const char *symbol;
    const char *last;     // as the text services give it
    const char *previous; // the previous close, an option's previous settlement
    std::variant<double, Reason> expected; // the price answered, or the failure's reason
    // How Eastmoney's JSON carries it when it is no JSON number: as a string.
    bool jsonString = false;
};

class PlausiblePriceTest : public ::testing::TestWithParam<PlausibleRow> {};

TEST_P(PlausiblePriceTest, shouldAnswerOnlyAPlausiblePriceForTheSymbolsKind) {
    const PlausibleRow &row = GetParam();
    const TGatewaySymbol symbol = *ParseGatewaySymbol(QString::fromLatin1(row.symbol));
    for (const QString &name : ServicesOf(symbol.Kind)) {
        SCOPED_TRACE(name.toStdString());
        const auto source = MakeUpstreamSource(name, QStringLiteral("http://127.0.0.1:1"));
        const auto field = [&](const char *text) {
            return name == u"eastmoney" && row.jsonString ? u'"' + QString::fromLatin1(text) + u'"'
                                                           : QString::fromLatin1(text);
        };

        const TUpstreamAnswer answer =
            source->Read(AnswerFor(name, symbol, field(row.last), field(row.previous)), {symbol});

        ASSERT_FALSE(answer.Failure.has_value()) << answer.Failure->toStdString();
        const TSymbolQuote quote = answer.Quotes.value(symbol.Symbol);
        if (const double *price = std::get_if<double>(&row.expected)) {
            ASSERT_EQ(quote.Kind, TSymbolQuote::TKind::Price) << quote.Reason.toStdString();
            EXPECT_DOUBLE_EQ(quote.Price, *price);
        } else {
            EXPECT_EQ(quote.Kind, TSymbolQuote::TKind::Failed);
            EXPECT_EQ(quote.Reason.toStdString(), std::get<Reason>(row.expected));
        }
    }
}

// Stocks and funds (tick 0.001, ceiling 1e6), options (0.0001, 1e4), Hong Kong's warrants and
// indexes (0.001, 1e6); a last price of 0 is no trade, for which the previous one is answered.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PlausiblePriceTest,
    ::testing::Values(
        PlausibleRow{"StockHuge", "600019.ss", "1e308", "6.48", Reason("价格不合理：1E308")},
        PlausibleRow{"StockDenormal", "600019.ss", "4.9e-324", "6.48", Reason("价格不合理：4.94065645841247E-324")},
        PlausibleRow{"StockTenToTheTwenty", "600019.ss", "1e20", "6.48", Reason("价格不合理：1E20")},
        PlausibleRow{"StockInfinite", "600019.ss", "inf", "6.48", Reason("价格不合理：INF"), true},
        PlausibleRow{"StockNotANumber", "600019.ss", "nan", "6.48", Reason("价格不合理：NAN"), true},
        PlausibleRow{"StockZeroIsNoTrade", "600019.ss", "0", "6.48", 6.48},
        PlausibleRow{"StockNegative", "600019.ss", "-1.5", "6.48", Reason("价格不合理：-1.5")},
        PlausibleRow{"StockBelowTick", "600019.ss", "0.0009", "6.48", Reason("价格不合理：0.0009")},
        PlausibleRow{"StockAtTick", "600019.ss", "0.001", "6.48", 0.001},
        PlausibleRow{"StockBelowCeiling", "600019.ss", "999999.999", "6.48", 999999.999},
        PlausibleRow{"StockAtCeiling", "600019.ss", "1000000", "6.48", Reason("价格不合理：1000000")},
        PlausibleRow{"StockPreviousHuge", "600019.ss", "0", "1e308", Reason("前收盘价不合理：1E308")},
        PlausibleRow{"StockPreviousHugeBesideALastPrice", "600019.ss", "6.52", "1e20", Reason("前收盘价不合理：1E20")},
        PlausibleRow{"OptionHuge", "10008123.ss", "1e308", "0.1234", Reason("价格不合理：1E308")},
        PlausibleRow{"OptionDenormal", "10008123.ss", "4.9e-324", "0.1234", Reason("价格不合理：4.94065645841247E-324")},
        PlausibleRow{"OptionTenToTheTwenty", "10008123.ss", "1e20", "0.1234", Reason("价格不合理：1E20")},
        PlausibleRow{"OptionInfinite", "10008123.ss", "inf", "0.1234", Reason("价格不合理：INF"), true},
        PlausibleRow{"OptionNotANumber", "10008123.ss", "nan", "0.1234", Reason("价格不合理：NAN"), true},
        PlausibleRow{"OptionZeroIsNoTrade", "10008123.ss", "0", "0.1234", 0.1234},
        PlausibleRow{"OptionNegative", "10008123.ss", "-0.1", "0.1234", Reason("价格不合理：-0.1")},
        PlausibleRow{"OptionBelowTick", "10008123.ss", "0.00009", "0.1234", Reason("价格不合理：9E-5")},
        PlausibleRow{"OptionAtTick", "10008123.ss", "0.0001", "0.1234", 0.0001},
        PlausibleRow{"OptionBelowCeiling", "10008123.ss", "9999.9999", "0.1234", 9999.9999},
        PlausibleRow{"OptionAtCeiling", "10008123.ss", "10000", "0.1234", Reason("价格不合理：10000")},
        PlausibleRow{"OptionSettlementHuge", "10008123.ss", "0", "1e308", Reason("前结算价不合理：1E308")},
        PlausibleRow{"HongKongHuge", "12345.hk", "1e308", "0.147", Reason("价格不合理：1E308")},
        PlausibleRow{"HongKongDenormal", "12345.hk", "4.9e-324", "0.147", Reason("价格不合理：4.94065645841247E-324")},
        PlausibleRow{"HongKongTenToTheTwenty", "12345.hk", "1e20", "0.147", Reason("价格不合理：1E20")},
        PlausibleRow{"HongKongInfinite", "12345.hk", "inf", "0.147", Reason("价格不合理：INF"), true},
        PlausibleRow{"HongKongNotANumber", "12345.hk", "nan", "0.147", Reason("价格不合理：NAN"), true},
        PlausibleRow{"HongKongZeroIsNoTrade", "12345.hk", "0", "0.147", 0.147},
        PlausibleRow{"HongKongNegative", "12345.hk", "-0.152", "0.147", Reason("价格不合理：-0.152")},
        PlausibleRow{"HongKongBelowTick", "12345.hk", "0.0009", "0.147", Reason("价格不合理：0.0009")},
        PlausibleRow{"HongKongAtTick", "12345.hk", "0.001", "0.147", 0.001},
        PlausibleRow{"HongKongIndex", "HSI.hk", "20345.67", "20111.1", 20345.67},
        PlausibleRow{"HongKongBelowCeiling", "HSI.hk", "999999.999", "20111.1", 999999.999},
        PlausibleRow{"HongKongAtCeiling", "HSI.hk", "1000000", "20111.1", Reason("价格不合理：1000000")}),
    [](const auto &info) { return std::string(info.param.name); });

struct RepeatedRow {
    const char *name;
    const char *source;
    const char *answer;
};

class RepeatedStatementTest : public ::testing::TestWithParam<RepeatedRow> {};

// 600019.ss stated twice with two prices: neither is taken; 000898.sz beside it still is.
TEST_P(RepeatedStatementTest, shouldFailOnlyTheKeyStatedTwice) {
    const auto source = MakeUpstreamSource(QString::fromLatin1(GetParam().source), QStringLiteral("http://127.0.0.1:1"));
    const QList<TGatewaySymbol> asked{*ParseGatewaySymbol(QStringLiteral("600019.ss")),
                                      *ParseGatewaySymbol(QStringLiteral("000898.sz"))};

    const TUpstreamAnswer answer = source->Read(QByteArray(GetParam().answer), asked);

    ASSERT_FALSE(answer.Failure.has_value()) << answer.Failure->toStdString();
    const TSymbolQuote twice = answer.Quotes.value(QStringLiteral("600019.ss"));
    EXPECT_EQ(twice.Kind, TSymbolQuote::TKind::Failed);
    EXPECT_EQ(twice.Reason.toStdString(), "应答中 600019.ss 出现了不止一次");
    const TSymbolQuote once = answer.Quotes.value(QStringLiteral("000898.sz"));
    ASSERT_EQ(once.Kind, TSymbolQuote::TKind::Price) << once.Reason.toStdString();
    EXPECT_DOUBLE_EQ(once.Price, 2.71);
}

INSTANTIATE_TEST_SUITE_P(
    Services, RepeatedStatementTest,
    ::testing::Values(
        RepeatedRow{"Tencent", "tencent",
                    "v_sh600019=\"1~name~600019~6.52~6.48~6.47\";\n"
                    "v_sz000898=\"51~name~000898~2.71~2.70~2.69\";\n"
                    "v_sh600019=\"1~name~600019~65.2~6.48~6.47\";\n"},
        RepeatedRow{"Sina", "sina",
                    "var hq_str_sh600019=\"name,6.470,6.480,6.520,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
                    "2024-01-05,14:30:12,00\";\n"
                    "var hq_str_sz000898=\"name,2.690,2.700,2.710,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
                    "2024-01-05,14:30:12,00\";\n"
                    "var hq_str_sh600019=\"name,6.470,6.480,65.20,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
                    "2024-01-05,14:30:12,00\";\n"},
        RepeatedRow{"Eastmoney", "eastmoney",
                    R"({"rc":0,"data":{"total":3,"diff":[{"f2":6.52,"f12":"600019","f13":1,"f14":"name","f18":6.48},)"
                    R"({"f2":2.71,"f12":"000898","f13":0,"f14":"name","f18":2.7},)"
                    R"({"f2":65.2,"f12":"600019","f13":1,"f14":"name","f18":6.48}]}})"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
