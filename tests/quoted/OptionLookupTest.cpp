// SPDX-License-Identifier: GPL-3.0-or-later
// An option's terms and a fund's chain end to end: the gateway's server on loopback, asked over
// HTTP, with fake Sina and Eastmoney services answering from recorded answers.

#include "FakeOptionUpstreams.h"
#include "quoted/server/GatewayServer.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTimer>

#include <chrono>
#include <string>
#include <thread>

using namespace std::chrono_literals;

namespace {

struct Reply {
    int status = 0;
    std::string contentType;
    QJsonObject json;
};

class OptionLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_tencent.SetHandler(TencentForEverySymbol());
        m_sina.SetHandler(SinaFromRecordedLines("sina-option-lines.txt"));
        m_eastmoney.SetHandler(EastmoneyFromRecordedRows("eastmoney-option-rows.json"));
    }

    // Starts the gateway asking Sources, in order, and GETs Target from it.
    Reply Get(const std::string &target, const QString &sources = QStringLiteral("sina,eastmoney")) {
        TQuoteGateway::TOptions options;
        TOptionLookup::TOptions optionOptions;
        for (const QString &name : sources.split(u',')) {
            const QString address = name == u"tencent" ? m_tencent.Address()
                                    : name == u"sina"  ? m_sina.Address()
                                                       : m_eastmoney.Address();
            options.Sources.push_back(MakeUpstreamSource(name, address));
            if (name == u"sina")
                optionOptions.Chain = std::make_shared<TSinaOptionChain>(address);
        }
        options.Log = optionOptions.Log = [](const QString &) {};
        TQuoteGateway gateway(std::move(options));
        TOptionLookup lookup(gateway, std::move(optionOptions));
        TGatewayServer server(gateway, lookup, 5s);
        QTcpServer probe; // a free port
        EXPECT_TRUE(probe.listen(QHostAddress::LocalHost));
        const int port = probe.serverPort();
        probe.close();
        EXPECT_TRUE(server.Start(QStringLiteral("127.0.0.1"), port));

        // The client waits in a thread of its own while the gateway's event loop runs here.
        Reply reply;
        QEventLoop loop;
        std::thread client([&] {
            httplib::Client http("127.0.0.1", port);
            if (const httplib::Result result = http.Get(target.c_str())) {
                reply.status = result->status;
                reply.contentType = result->get_header_value("Content-Type");
                reply.json = QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object();
            }
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        QTimer::singleShot(20s, &loop, &QEventLoop::quit);
        loop.exec();
        client.join();
        return reply;
    }

    LoopbackQuoteServer m_tencent, m_sina, m_eastmoney;
};

const QJsonObject Fund50{{"code", "510050"}, {"symbol", "510050.ss"}, {"name", "50ETF"}, {"last", 2.655},
                         {"previousClose", 2.641}};

QJsonObject Contract(const char *code, const char *name, const char *type, double strike, double settlement,
                     double last) {
    return {{"code", code},     {"symbol", QString::fromLatin1(code) + QStringLiteral(".ss")},
            {"name", name},     {"type", type},
            {"strike", strike}, {"expiry", "2026-12-23"},
            {"previousSettlement", settlement}, {"last", last},
            {"source", "sina"}};
}

TEST_F(OptionLookupTest, shouldAnswerAContractsTermsWithItsFundsPrices) {
    const Reply reply = Get("/option/terms?code=10008124");

    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.contentType, "application/json; charset=utf-8");
    QJsonObject expected = Contract("10008124", "50ETF购12月2700", "call", 2.7, 0.0712, 0.0712);
    expected.insert("underlying", Fund50);
    EXPECT_EQ(reply.json, expected) << QJsonDocument(reply.json).toJson().toStdString();
    // The contract, then its fund: one request each.
    ASSERT_EQ(m_sina.RequestCount(), 2u);
    EXPECT_EQ(m_sina.Requests()[0].path, "/list=CON_OP_10008124");
    EXPECT_EQ(m_sina.Requests()[1].path, "/list=sh510050");
}

// Sina refusing, Eastmoney gives the terms of a Shenzhen put and its fund.
TEST_F(OptionLookupTest, shouldTakeTheTermsFromTheNextServiceWhenTheFirstFails) {
    m_sina.SetHandler([](const httplib::Request &, httplib::Response &response) { response.status = 403; });

    const Reply reply = Get("/option/terms?code=90005043");

    EXPECT_EQ(reply.status, 200);
    const QJsonObject expected{{"code", "90005043"},
                               {"symbol", "90005043.sz"},
                               {"name", "创业板ETF沽12月2000"},
                               {"type", "put"},
                               {"strike", 2.0},
                               {"expiry", "2026-12-23"},
                               {"previousSettlement", 0.07},
                               {"last", 0.07},
                               {"source", "eastmoney"},
                               {"underlying", QJsonObject{{"code", "159915"},
                                                          {"symbol", "159915.sz"},
                                                          {"name", "创业板ETF"},
                                                          {"last", 2.03},
                                                          {"previousClose", 2.012}}}};
    EXPECT_EQ(reply.json, expected) << QJsonDocument(reply.json).toJson().toStdString();
}

struct RefusalRow {
    const char *name;
    std::string target;
    const char *sources;
    int status;
    std::string reason;
};

class OptionRefusalTest : public OptionLookupTest, public ::testing::WithParamInterface<RefusalRow> {
protected:
    void SetUp() override {
        OptionLookupTest::SetUp();
        // Sina knows no contract here, so that Eastmoney's rows decide.
        m_sina.SetHandler(SinaFromRecordedLines("sina-two.txt"));
    }
};

// Every error is JSON with a reason naming what is at fault, and a status telling its kind.
TEST_P(OptionRefusalTest, shouldSayWhyWithAStatusOfItsKind) {
    const Reply reply = Get(GetParam().target, QString::fromLatin1(GetParam().sources));

    EXPECT_EQ(reply.status, GetParam().status);
    EXPECT_EQ(reply.contentType, "application/json; charset=utf-8");
    EXPECT_EQ(reply.json.value("reason").toString().toStdString(), GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, OptionRefusalTest,
    ::testing::Values(
        RefusalRow{"NotAContractNumber", "/option/terms?code=1000812", "sina,eastmoney", 400,
                   "1000812：合约编码应为 8 位数字，上交所 10 开头，深交所 90 或 91 开头；港交所权证代码为 5 位数字"},
        RefusalRow{"NoCode", "/option/terms?contract=10008123", "sina,eastmoney", 400, "expected code=<contract number>"},
        RefusalRow{"UnknownEverywhere", "/option/terms?code=10000001", "sina,eastmoney", 404,
                   "10000001.ss：sina 没有这个代码；eastmoney 没有这个代码"},
        RefusalRow{"PriceWithoutTerms", "/option/terms?code=10008199", "sina,eastmoney", 502,
                   "10008199.ss：eastmoney 的应答中没有合约条款"},
        RefusalRow{"NoServiceForOptions", "/option/terms?code=10008123", "tencent", 502,
                   "10008123.ss：没有配置能回答期权的行情来源"},
        RefusalRow{"ChainMonthOutOfRange", "/option/chain?underlying=510050&month=2613", "sina,eastmoney", 400,
                   "510050 2613：基金代码应为 6 位数字（上交所 5 开头，深交所 1 开头），月份为 YYMM"},
        RefusalRow{"ChainStockForFund", "/option/chain?underlying=600019&month=2612", "sina,eastmoney", 400,
                   "600019 2612：基金代码应为 6 位数字（上交所 5 开头，深交所 1 开头），月份为 YYMM"},
        RefusalRow{"ChainWithoutSina", "/option/chain?underlying=510050&month=2612", "tencent,eastmoney", 502,
                   "期权合约列表只有 sina 提供，行情来源中没有 sina"}),
    [](const auto &info) { return std::string(info.param.name); });

// The chain's terms: each contract's fields of the terms form and the fund's prices (their books
// and times are OptionChainTest's).
QJsonObject ChainTerms(QJsonObject chain) {
    const QStringList termsKeys = Contract("", "", "", 0, 0, 0).keys();
    for (const char *side : {"calls", "puts"}) {
        QJsonArray contracts;
        for (const QJsonValue &contract : chain.value(side).toArray()) {
            QJsonObject terms;
            for (const QString &key : termsKeys)
                terms.insert(key, contract[key]);
            contracts.append(terms);
        }
        chain.insert(side, contracts);
    }
    QJsonObject fund = chain.value("underlying").toObject();
    fund.remove("time");
    chain.insert("underlying", fund);
    return chain;
}

// Standard contracts by rising strike, then the adjusted ones (the A call).
TEST_F(OptionLookupTest, shouldListEveryContractOfTheFundAndMonthByRisingStrike) {
    const Reply reply = Get("/option/chain?underlying=510050&month=2612");

    EXPECT_EQ(reply.status, 200);
    const QJsonObject expected{
        {"underlying", Fund50},
        {"month", "2612"},
        {"expiry", "2026-12-23"},
        {"calls", QJsonArray{Contract("10008125", "50ETF购12月2500", "call", 2.5, 0.1905, 0.195),
                             Contract("10008123", "50ETF购12月2600", "call", 2.6, 0.1234, 0.1301),
                             Contract("10008124", "50ETF购12月2700", "call", 2.7, 0.0712, 0.0712),
                             Contract("10008126", "50ETF购12月2451A", "call", 2.451, 0.231, 0.238)}},
        {"puts", QJsonArray{Contract("10008134", "50ETF沽12月2500", "put", 2.5, 0.056, 0.0521),
                            Contract("10008133", "50ETF沽12月2600", "put", 2.6, 0.095, 0.0902)}}};
    EXPECT_EQ(ChainTerms(reply.json), expected) << QJsonDocument(reply.json).toJson().toStdString();
    // The two lists, then every contract and the fund together.
    ASSERT_EQ(m_sina.RequestCount(), 2u);
    EXPECT_EQ(m_sina.Requests()[0].path, "/list=OP_UP_5100502612,OP_DOWN_5100502612");
    EXPECT_EQ(m_sina.Requests()[1].path.size(), std::string("/list=sh510050").size() + 6 * 16);
}

TEST_F(OptionLookupTest, shouldAnswer404ForAMonthWithoutContracts) {
    const Reply reply = Get("/option/chain?underlying=510050&month=2701");

    EXPECT_EQ(reply.status, 404);
    EXPECT_EQ(reply.json.value("reason").toString(), "510050 2701 的期权合约列表：sina 没有这个基金这个月份的合约");
}

} // namespace
