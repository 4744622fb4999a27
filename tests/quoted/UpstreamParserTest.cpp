// SPDX-License-Identifier: GPL-3.0-or-later
// Each service's answer format, pinned with recorded answer bodies (GBK bytes for Tencent and
// Sina, UTF-8 JSON for Eastmoney) in tests/quoted/answers.

#include "quoted/upstream/UpstreamSource.h"

#include <gtest/gtest.h>

#include <QFile>

#include <optional>
#include <string>
#include <vector>

namespace {

QByteArray Answer(const char *name) {
    QFile file(QStringLiteral(QUOTED_ANSWERS_DIR "/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

using Kind = TSymbolQuote::TKind;

struct Expected {
    const char *symbol;
    Kind kind;
    double price; // for Kind::Price
};

struct ParserRow {
    const char *name;
    const char *source;
    const char *answer;
    std::vector<const char *> asked;
    std::optional<std::string> failure; // of the whole answer
    std::vector<Expected> quotes;
};

class UpstreamParserTest : public ::testing::TestWithParam<ParserRow> {};

TEST_P(UpstreamParserTest, shouldReadEachSymbolsPriceOrSayWhyNot) {
    const ParserRow &row = GetParam();
    const auto source = MakeUpstreamSource(QString::fromLatin1(row.source), QStringLiteral("http://127.0.0.1:1"));
    ASSERT_TRUE(source);
    QList<TGatewaySymbol> asked;
    for (const char *symbol : row.asked)
        asked << *ParseGatewaySymbol(QString::fromLatin1(symbol));

    const TUpstreamAnswer answer = source->Read(Answer(row.answer), asked);

    if (row.failure) {
        ASSERT_TRUE(answer.Failure.has_value());
        EXPECT_EQ(answer.Failure->toStdString(), *row.failure);
        return;
    }
    ASSERT_FALSE(answer.Failure.has_value()) << answer.Failure->toStdString();
    EXPECT_EQ(answer.Quotes.size(), qsizetype(row.quotes.size()));
    for (const Expected &expected : row.quotes) {
        SCOPED_TRACE(expected.symbol);
        const TSymbolQuote quote = answer.Quotes.value(QString::fromLatin1(expected.symbol));
        EXPECT_EQ(quote.Kind, expected.kind) << quote.Reason.toStdString();
        if (expected.kind == Kind::Price)
            EXPECT_DOUBLE_EQ(quote.Price, expected.price);
        else
            EXPECT_FALSE(quote.Reason.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, UpstreamParserTest,
    ::testing::Values(
        // A traded security gives its last price; one without a trade today its previous close.
        ParserRow{"TencentLastAndPreviousClose", "tencent", "tencent-two.txt", {"600019.ss", "000898.sz"}, {},
                  {{"600019.ss", Kind::Price, 6.52}, {"000898.sz", Kind::Price, 2.7}}},
        ParserRow{"TencentNoneMatch", "tencent", "tencent-none-match.txt", {"600019.ss", "580000.ss"}, {},
                  {{"600019.ss", Kind::Price, 6.52}, {"580000.ss", Kind::Unknown, 0}}},
        // A line that is not the one asked for gives no price, without none_match no verdict.
        ParserRow{"TencentMissingLine", "tencent", "tencent-two.txt", {"600019.ss", "600020.ss"}, {},
                  {{"600019.ss", Kind::Price, 6.52}, {"600020.ss", Kind::Failed, 0}}},
        // A UTF-8 name read as GBK swallows the "~" after it: the shifted code is refused.
        ParserRow{"TencentWrongEncoding", "tencent", "tencent-utf8-name.txt", {"600019.ss"}, {},
                  {{"600019.ss", Kind::Failed, 0}}},
        ParserRow{"TencentHtml", "tencent", "sina-kinsoku.txt", {"600019.ss"}, "应答无法识别", {}},
        ParserRow{"SinaLastAndPreviousClose", "sina", "sina-two.txt", {"600019.ss", "000898.sz"}, {},
                  {{"600019.ss", Kind::Price, 6.52}, {"000898.sz", Kind::Price, 2.7}}},
        ParserRow{"SinaEmptyString", "sina", "sina-unknown.txt", {"600019.ss", "160923.sz"}, {},
                  {{"600019.ss", Kind::Price, 6.52}, {"160923.sz", Kind::Unknown, 0}}},
        ParserRow{"SinaMissingStatement", "sina", "sina-two.txt", {"600020.ss"}, {},
                  {{"600020.ss", Kind::Failed, 0}}},
        ParserRow{"SinaSysAuthFailed", "sina", "sina-sys-auth.txt", {"600019.ss"},
                  "拒绝访问（sys_auth=FAILED）", {}},
        ParserRow{"SinaKinsoku", "sina", "sina-kinsoku.txt", {"600019.ss"}, "应答无法识别", {}},
        // Rows matched by code and market, not position; "-" gives the previous close.
        ParserRow{"EastmoneyLastAndPreviousClose", "eastmoney", "eastmoney-two.json", {"600019.ss", "000898.sz"}, {},
                  {{"600019.ss", Kind::Price, 6.52}, {"000898.sz", Kind::Price, 2.7}}},
        ParserRow{"EastmoneyOtherMarket", "eastmoney", "eastmoney-two.json", {"600019.sz"}, {},
                  {{"600019.sz", Kind::Unknown, 0}}},
        ParserRow{"EastmoneyDataNull", "eastmoney", "eastmoney-null.json", {"580000.ss"}, {},
                  {{"580000.ss", Kind::Unknown, 0}}},
        ParserRow{"EastmoneyNotJson", "eastmoney", "tencent-two.txt", {"600019.ss"}, "应答不是行情 JSON", {}},
        // Hong Kong: a warrant's last price, a stock without a trade yet its previous close, an
        // index by name; unknown codes and lines that cannot be read.
        ParserRow{"TencentHongKong", "tencent", "tencent-hk.txt", {"12345.hk", "00700.hk", "HSI.hk"}, {},
                  {{"12345.hk", Kind::Price, 0.152}, {"00700.hk", Kind::Price, 398.2}, {"HSI.hk", Kind::Price, 20345.67}}},
        ParserRow{"TencentHongKongNoneMatch", "tencent", "tencent-hk-none-match.txt", {"12345.hk", "29999.hk"}, {},
                  {{"12345.hk", Kind::Price, 0.152}, {"29999.hk", Kind::Unknown, 0}}},
        ParserRow{"TencentHongKongGarbage", "tencent", "sina-kinsoku.txt", {"12345.hk"}, "应答无法识别", {}},
        ParserRow{"SinaHongKong", "sina", "sina-hk.txt", {"12345.hk", "00700.hk", "29999.hk", "12346.hk"}, {},
                  {{"12345.hk", Kind::Price, 0.152},
                   {"00700.hk", Kind::Price, 398.2},
                   {"29999.hk", Kind::Unknown, 0},
                   {"12346.hk", Kind::Failed, 0}}},
        // A Hong Kong line is not read as a Shanghai one, nor the other way round.
        ParserRow{"SinaHongKongKeyIsNotAStockKey", "sina", "sina-hk.txt", {"12345.ss"}, {}, {{"12345.ss", Kind::Failed, 0}}},
        ParserRow{"EastmoneyHongKong", "eastmoney", "eastmoney-hk.json", {"12345.hk", "00700.hk", "HSI.hk", "29999.hk"}, {},
                  {{"12345.hk", Kind::Price, 0.152},
                   {"00700.hk", Kind::Price, 398.2},
                   {"HSI.hk", Kind::Price, 20345.67},
                   {"29999.hk", Kind::Unknown, 0}}},
        ParserRow{"EastmoneyHongKongGarbage", "eastmoney", "sina-hk.txt", {"12345.hk"}, "应答不是行情 JSON", {}}),
    [](const auto &info) { return std::string(info.param.name); });

struct RequestRow {
    const char *name;
    const char *source;
    const char *base;
    std::string target; // path and query as sent
    const char *symbols = "600019.ss,000898.sz";
};

class UpstreamRequestTest : public ::testing::TestWithParam<RequestRow> {};

TEST_P(UpstreamRequestTest, shouldAskForEverySymbolInOneRequestBelowTheBaseAddress) {
    const auto source = MakeUpstreamSource(QString::fromLatin1(GetParam().source), QString::fromLatin1(GetParam().base));
    QList<TGatewaySymbol> symbols;
    for (const QString &symbol : QString::fromLatin1(GetParam().symbols).split(u','))
        symbols << *ParseGatewaySymbol(symbol);
    const QNetworkRequest request = source->Request(symbols);

    EXPECT_EQ(request.url().toString(QUrl::FullyEncoded).toStdString(), GetParam().target);
    if (std::string(GetParam().source) == "sina") {
        EXPECT_EQ(request.rawHeader("Referer"), "https://finance.sina.com.cn/");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Services, UpstreamRequestTest,
    ::testing::Values(
        RequestRow{"Tencent", "tencent", "https://qt.gtimg.cn", "https://qt.gtimg.cn/q=sh600019,sz000898"},
        RequestRow{"SinaWithPrefix", "sina", "http://127.0.0.1:9000/fake/", "http://127.0.0.1:9000/fake/list=sh600019,sz000898"},
        RequestRow{"Eastmoney", "eastmoney", "https://push2.eastmoney.com",
                   "https://push2.eastmoney.com/api/qt/ulist.np/get?fltt=2&invt=2&fields=f2,f12,f13,f14,f18,f124&secids=1.600019,0.000898"},
        RequestRow{"TencentHongKong", "tencent", "https://qt.gtimg.cn", "https://qt.gtimg.cn/q=r_hk12345,r_hk00700,r_hkHSI",
                   "12345.hk,00700.hk,HSI.hk"},
        RequestRow{"SinaHongKong", "sina", "https://hq.sinajs.cn", "https://hq.sinajs.cn/list=rt_hk12345,rt_hkHSI",
                   "12345.hk,HSI.hk"},
        RequestRow{"EastmoneyHongKong", "eastmoney", "https://push2.eastmoney.com",
                   "https://push2.eastmoney.com/api/qt/ulist.np/get?fltt=2&invt=2&fields=f2,f12,f13,f14,f18,f124&secids=116.12345,100.HSI",
                   "12345.hk,HSI.hk"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(GatewaySymbolTest, shouldAcceptOnlyTheRequestFormsSymbols) {
    for (const char *good : {"580000.ss", "000002.sz", "a.ss", "ABCdef123456.sz", "12345.hk", "HSCEI.hk"})
        EXPECT_TRUE(ParseGatewaySymbol(QString::fromLatin1(good))) << good;
    for (const char *bad : {"", ".ss", "580000", "580000.SS", "580000.HK", "00700.hkex", "1234567890123.ss", "58 000.ss",
                            "580000.ss\n", "../x.ss", "58%30.ss", "sh600019,sz000898.ss"})
        EXPECT_FALSE(ParseGatewaySymbol(QString::fromLatin1(bad))) << bad;
    const TGatewaySymbol symbol = *ParseGatewaySymbol(QStringLiteral("000002.sz"));
    EXPECT_EQ(symbol.Prefixed(), "sz000002");
    const TGatewaySymbol warrant = *ParseGatewaySymbol(QStringLiteral("10000123.hk"));
    EXPECT_EQ(warrant.Kind, TSymbolKind::HongKong);
    EXPECT_NE(warrant.Kind, TSymbolKind::Option) << "an option's code on the Hong Kong market is no ETF option";
    EXPECT_TRUE(ParseGatewaySymbol(QStringLiteral("HSI.hk"))->IsHongKongIndex());
    EXPECT_FALSE(ParseGatewaySymbol(QStringLiteral("00700.hk"))->IsHongKongIndex());
}

} // namespace
