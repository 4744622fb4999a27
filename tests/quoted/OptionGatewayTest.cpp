// SPDX-License-Identifier: GPL-3.0-or-later
// Options' prices through the gateway: each service in the configured order, Tencent passed
// over, a service's "unknown" passing the contract on, fake services on loopback answering from
// recorded answers.

#include "FakeOptionUpstreams.h"
#include "quoted/server/QuoteGateway.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <map>
#include <string>

using namespace std::chrono_literals;

namespace {

enum class Sina { Options, StocksOnly, Garbage, Refuses };
enum class Eastmoney { Rows, Fails };

struct PriceRow {
    const char *name;
    const char *sources;
    Sina sina;
    Eastmoney eastmoney;
    const char *symbol;
    TPriceFormat format;
    int status;
    std::string body;
    size_t sinaRequests, eastmoneyRequests;
};

class OptionPriceTest : public ::testing::TestWithParam<PriceRow> {
protected:
    void SetUp() override {
        m_tencent.SetHandler(TencentForEverySymbol());
        switch (GetParam().sina) {
        case Sina::Options: m_sina.SetHandler(SinaFromRecordedLines("sina-option-lines.txt")); break;
        case Sina::StocksOnly: m_sina.SetHandler(SinaFromRecordedLines("sina-two.txt")); break;
        case Sina::Garbage: m_sina.SetHandler(SinaFromRecordedLines("sina-option-garbage.txt")); break;
        case Sina::Refuses:
            m_sina.SetHandler([](const httplib::Request &, httplib::Response &response) {
                response.status = 403;
                response.set_content(RecordedAnswer("sina-kinsoku.txt"), "text/html");
            });
            break;
        }
        if (GetParam().eastmoney == Eastmoney::Rows)
            m_eastmoney.SetHandler(EastmoneyFromRecordedRows("eastmoney-option-rows.json"));
        else
            m_eastmoney.SetHandler([](const httplib::Request &, httplib::Response &response) { response.status = 500; });
    }

    LoopbackQuoteServer m_tencent, m_sina, m_eastmoney;
};

TEST_P(OptionPriceTest, shouldAskTheServicesInOrderAndPassUnknownOptionsOn) {
    const PriceRow &row = GetParam();
    const std::map<QString, QString> addresses{{QStringLiteral("tencent"), m_tencent.Address()},
                                               {QStringLiteral("sina"), m_sina.Address()},
                                               {QStringLiteral("eastmoney"), m_eastmoney.Address()}};
    TQuoteGateway::TOptions options;
    for (const QString &name : QString::fromLatin1(row.sources).split(u','))
        options.Sources.push_back(MakeUpstreamSource(name, addresses.at(name)));
    options.Log = [](const QString &) {};
    TQuoteGateway gateway(std::move(options));

    std::optional<TGatewayAnswer> answer;
    QEventLoop loop;
    gateway.Lookup(*ParseGatewaySymbol(QString::fromLatin1(row.symbol)), row.format, [&](const TGatewayAnswer &result) {
        answer = result;
        loop.quit();
    });
    QTimer::singleShot(20s, &loop, &QEventLoop::quit);
    loop.exec();

    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->Status, row.status);
    EXPECT_EQ(answer->Body.toStdString(), row.body);
    EXPECT_EQ(m_tencent.RequestCount(), 0u) << "Tencent is never asked for an option";
    EXPECT_EQ(m_sina.RequestCount(), row.sinaRequests);
    EXPECT_EQ(m_eastmoney.RequestCount(), row.eastmoneyRequests);
}

const char *const All = "tencent,sina,eastmoney";

INSTANTIATE_TEST_SUITE_P(
    Options, OptionPriceTest,
    ::testing::Values(
        PriceRow{"SinaLast", All, Sina::Options, Eastmoney::Rows, "10008123.ss", TPriceFormat::Last, 200, "0.1301\r\n", 1, 0},
        PriceRow{"SinaNoTradeYetSettlement", All, Sina::Options, Eastmoney::Rows, "10008124.ss", TPriceFormat::Last, 200,
                 "0.0712\r\n", 1, 0},
        PriceRow{"SinaPreviousSettlement", All, Sina::Options, Eastmoney::Rows, "10008123.ss", TPriceFormat::Previous,
                 200, "0.1234\r\n", 1, 0},
        PriceRow{"ShenzhenUnknownAtSinaFoundAtEastmoney", All, Sina::StocksOnly, Eastmoney::Rows, "90005043.sz",
                 TPriceFormat::Last, 200, "0.07\r\n", 1, 1},
        PriceRow{"UnknownEverywhere", All, Sina::Options, Eastmoney::Rows, "10000001.ss", TPriceFormat::Last, 404,
                 "10000001.ss：sina 没有这个代码；eastmoney 没有这个代码\r\n", 1, 1},
        PriceRow{"UnknownThenFailed", All, Sina::StocksOnly, Eastmoney::Fails, "10000001.ss", TPriceFormat::Last, 502,
                 "10000001.ss：所有行情来源都失败：sina 没有这个代码；eastmoney 返回 HTTP 500\r\n", 1, 1},
        PriceRow{"GarbageThenEastmoney", All, Sina::Garbage, Eastmoney::Rows, "10008123.ss", TPriceFormat::Last, 200,
                 "0.1301\r\n", 1, 1},
        PriceRow{"RefusedThenEastmoneySettlement", All, Sina::Refuses, Eastmoney::Rows, "10008124.ss",
                 TPriceFormat::Previous, 200, "0.0712\r\n", 1, 1},
        PriceRow{"OrderGiven", "eastmoney,sina", Sina::Options, Eastmoney::Rows, "10008123.ss", TPriceFormat::Last, 200,
                 "0.1301\r\n", 0, 1},
        PriceRow{"OnlyTencent", "tencent", Sina::Options, Eastmoney::Rows, "10008123.ss", TPriceFormat::Last, 502,
                 "10008123.ss：没有配置能回答期权的行情来源\r\n", 0, 0},
        // A fund goes through the stock readers: its previous close.
        PriceRow{"FundPreviousClose", "sina,eastmoney", Sina::Options, Eastmoney::Rows, "510050.ss",
                 TPriceFormat::Previous, 200, "2.641\r\n", 1, 0},
        PriceRow{"ShenzhenFundAtEastmoney", "eastmoney", Sina::Options, Eastmoney::Rows, "159915.sz",
                 TPriceFormat::Previous, 200, "2.012\r\n", 0, 1}),
    [](const auto &info) { return std::string(info.param.name); });

// The refresh asks an option's last price and previous settlement together: one upstream request.
TEST(OptionPriceFormatsTest, shouldFetchBothPricesOfAContractOnce) {
    LoopbackQuoteServer sina;
    sina.SetHandler(SinaFromRecordedLines("sina-option-lines.txt"));
    TQuoteGateway::TOptions options;
    options.Sources.push_back(MakeUpstreamSource(QStringLiteral("sina"), sina.Address()));
    TQuoteGateway gateway(std::move(options));
    const TGatewaySymbol symbol = *ParseGatewaySymbol(QStringLiteral("10008123.ss"));

    std::map<TPriceFormat, std::string> answers;
    QEventLoop loop;
    for (const TPriceFormat format : {TPriceFormat::Last, TPriceFormat::Previous})
        gateway.Lookup(symbol, format, [&, format](const TGatewayAnswer &answer) {
            answers[format] = answer.Body.toStdString();
            if (answers.size() == 2)
                loop.quit();
        });
    QTimer::singleShot(20s, &loop, &QEventLoop::quit);
    loop.exec();

    EXPECT_EQ(answers[TPriceFormat::Last], "0.1301\r\n");
    EXPECT_EQ(answers[TPriceFormat::Previous], "0.1234\r\n");
    EXPECT_EQ(sina.RequestCount(), 1u);
}

} // namespace
