// SPDX-License-Identifier: GPL-3.0-or-later
// Each service's answer format, pinned with recorded answer bodies (GBK bytes for Tencent and
// Sina, UTF-8 JSON for Eastmoney) in tests/quoted/answers.

#include "UpstreamSource.h"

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
        ParserRow{"EastmoneyNotJson", "eastmoney", "tencent-two.txt", {"600019.ss"}, "应答不是行情 JSON", {}}),
    [](const auto &info) { return std::string(info.param.name); });

struct RequestRow {
    const char *name;
    const char *source;
    const char *base;
    std::string target; // path and query as sent
};

class UpstreamRequestTest : public ::testing::TestWithParam<RequestRow> {};

TEST_P(UpstreamRequestTest, shouldAskForEverySymbolInOneRequestBelowTheBaseAddress) {
    const auto source = MakeUpstreamSource(QString::fromLatin1(GetParam().source), QString::fromLatin1(GetParam().base));
    const QNetworkRequest request =
        source->Request({*ParseGatewaySymbol(QStringLiteral("600019.ss")), *ParseGatewaySymbol(QStringLiteral("000898.sz"))});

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
                   "https://push2.eastmoney.com/api/qt/ulist.np/get?fltt=2&invt=2&fields=f2,f12,f13,f14,f18&secids=1.600019,0.000898"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(GatewaySymbolTest, shouldAcceptOnlyTheRequestFormsSymbols) {
    for (const char *good : {"580000.ss", "000002.sz", "a.ss", "ABCdef123456.sz"})
        EXPECT_TRUE(ParseGatewaySymbol(QString::fromLatin1(good))) << good;
    for (const char *bad : {"", ".ss", "580000", "580000.SS", "580000.hk", "1234567890123.ss", "58 000.ss",
                            "580000.ss\n", "../x.ss", "58%30.ss", "sh600019,sz000898.ss"})
        EXPECT_FALSE(ParseGatewaySymbol(QString::fromLatin1(bad))) << bad;
    const TGatewaySymbol symbol = *ParseGatewaySymbol(QStringLiteral("000002.sz"));
    EXPECT_EQ(symbol.Prefixed(), "sz000002");
}

} // namespace
