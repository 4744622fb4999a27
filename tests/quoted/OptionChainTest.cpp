// SPDX-License-Identifier: GPL-3.0-or-later
// The chain form with each contract's book and the months form, end to end: the gateway's server
// on loopback, asked over HTTP, with fake Sina and Eastmoney services answering from recorded
// answers, and a clock the test sets; then the chain's JSON from outcomes made here.

#include "FakeOptionUpstreams.h"
#include "common/TradingSessions.h"
#include "quoted/server/GatewayServer.h"
#include "quoted/terms/OptionJson.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTimeZone>
#include <QTimer>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

using namespace std::chrono_literals;

namespace {

struct Reply {
    int status = 0;
    QJsonObject json;
};

// The recorded answers' moment: Wednesday 2026-12-16, in the morning session.
const QDateTime Wednesday = BeijingMoment(QDate(2026, 12, 16), QTime(10, 45));

class OptionChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_sina.SetHandler(SinaFromRecordedLines("sina-option-lines.txt"));
        m_eastmoney.SetHandler(EastmoneyFromRecordedRows("eastmoney-option-rows.json"));
    }

    // Starts the gateway asking Sources in order, without the 2 s memory, so that every refresh
    // asks for prices; its lists are kept as they are by the real gateway.
    void Start(const QString &sources = QStringLiteral("sina,eastmoney")) {
        TQuoteGateway::TOptions options;
        TOptionLookup::TOptions optionOptions;
        for (const QString &name : sources.split(u',')) {
            const QString address = name == u"sina" ? m_sina.Address() : m_eastmoney.Address();
            options.Sources.push_back(MakeUpstreamSource(name, address));
            if (name == u"sina")
                optionOptions.Chain = std::make_shared<TSinaOptionChain>(address);
        }
        options.CacheFor = 0ms;
        options.Log = optionOptions.Log = [](const QString &) {};
        optionOptions.Clock = [this] { return m_now; };
        m_gateway = std::make_unique<TQuoteGateway>(std::move(options));
        m_lookup = std::make_unique<TOptionLookup>(*m_gateway, std::move(optionOptions));
        m_server = std::make_unique<TGatewayServer>(*m_gateway, *m_lookup, 5s);
        QTcpServer probe; // a free port
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        m_port = probe.serverPort();
        probe.close();
        ASSERT_TRUE(m_server->Start(QStringLiteral("127.0.0.1"), m_port));
    }

    Reply Get(const std::string &target) {
        if (!m_server)
            Start();
        Reply reply;
        QEventLoop loop;
        // The client waits in a thread of its own while the gateway's event loop runs here.
        std::thread client([&] {
            httplib::Client http("127.0.0.1", m_port);
            if (const httplib::Result result = http.Get(target.c_str())) {
                reply.status = result->status;
                reply.json = QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object();
            }
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        QTimer::singleShot(20s, &loop, &QEventLoop::quit);
        loop.exec();
        client.join();
        return reply;
    }

    // The Sina requests' paths from the First on.
    std::vector<std::string> SinaPaths(size_t first = 0) const {
        std::vector<std::string> paths;
        const auto requests = m_sina.Requests();
        for (size_t i = first; i < requests.size(); ++i)
            paths.push_back(requests[i].path);
        return paths;
    }

    LoopbackQuoteServer m_sina, m_eastmoney;
    QDateTime m_now = Wednesday;
    std::unique_ptr<TQuoteGateway> m_gateway;
    std::unique_ptr<TOptionLookup> m_lookup;
    std::unique_ptr<TGatewayServer> m_server;
    int m_port = 0;
};

const QJsonObject Fund50{{"code", "510050"}, {"symbol", "510050.ss"}, {"name", "50ETF"}, {"last", 2.655},
                         {"previousClose", 2.641}};

// The chain's answer with its fund's time left out: the stock readers state it, not these.
QJsonObject WithoutFundTime(QJsonObject chain) {
    QJsonObject fund = chain.value("underlying").toObject();
    fund.remove("time");
    chain.insert("underlying", fund);
    return chain;
}

// A March 2027 contract of 510050: its terms, then what its source gave of its book.
QJsonObject Contract(const char *code, const char *name, double strike, double settlement, double last,
                     const char *source, const QJsonObject &book) {
    QJsonObject contract{{"code", code},
                         {"symbol", QString::fromLatin1(code) + QStringLiteral(".ss")},
                         {"name", name},
                         {"type", QString::fromUtf8(name).contains(u'购') ? "call" : "put"},
                         {"strike", strike},
                         {"expiry", "2027-03-24"},
                         {"previousSettlement", settlement},
                         {"last", last},
                         {"source", source}};
    for (auto it = book.begin(); it != book.end(); ++it)
        contract.insert(it.key(), it.value());
    return contract;
}

QJsonObject SinaBook(double bid, int bidSize, double ask, int askSize, double change, int volume, int openInterest,
                     double upper, const char *adjustment, bool traded) {
    return {{"bid", bid},
            {"bidSize", bidSize},
            {"ask", ask},
            {"askSize", askSize},
            {"changePercent", change},
            {"volume", volume},
            {"openInterest", openInterest},
            {"upperLimit", upper},
            {"lowerLimit", 0.0001},
            {"time", "2026-12-16T10:41:07+08:00"},
            {"adjustment", adjustment},
            {"traded", traded}};
}

QJsonObject EastmoneyBook(double bid, double ask, int volume, int openInterest, const char *adjustment, bool traded) {
    return {{"bid", bid},          {"ask", ask},           {"volume", volume}, {"openInterest", openInterest},
            {"adjustment", adjustment}, {"traded", traded}};
}

// Standard contracts by rising strike, then the adjusted ones: the A call at 2.6 beside the
// standard 2.6 is its own entry. The 2.7 call has not traded (last = its previous settlement);
// the 2.8 call has no ask order and no open interest in its line: those fields are absent.
TEST_F(OptionChainTest, shouldGiveEachContractsBookFromSinaWithAdjustedContractsApart) {
    QJsonObject c2800 = Contract("10009004", "50ETF购3月2800", 2.8, 0.08, 0.0822, "sina",
                                 SinaBook(0.082, 6, 0, 0, 2.75, 310, 0, 0.3282, "M", true));
    for (const char *absent : {"ask", "askSize", "openInterest"})
        c2800.remove(absent);
    const QJsonObject expected{
        {"underlying", Fund50},
        {"month", "2703"},
        {"expiry", "2027-03-24"},
        {"calls",
         QJsonArray{Contract("10009001", "50ETF购3月2600", 2.6, 0.165, 0.1702, "sina",
                             SinaBook(0.17, 12, 0.1705, 8, 3.15, 1520, 8120, 0.4291, "M", true)),
                    Contract("10009002", "50ETF购3月2700", 2.7, 0.12, 0.12, "sina",
                             SinaBook(0.118, 5, 0.124, 3, 0, 0, 4210, 0.3782, "M", false)),
                    c2800,
                    Contract("10009003", "50ETF购3月2600A", 2.6, 0.162, 0.1668, "sina",
                             SinaBook(0.166, 4, 0.1675, 2, 2.96, 85, 960, 0.4261, "A", true))}},
        {"puts",
         QJsonArray{Contract("10009012", "50ETF沽3月2500", 2.5, 0.062, 0.0598, "sina",
                             SinaBook(0.0596, 9, 0.06, 11, -3.55, 940, 5100, 0.2979, "M", true)),
                    Contract("10009011", "50ETF沽3月2600", 2.6, 0.105, 0.1021, "sina",
                             SinaBook(0.1019, 10, 0.1023, 7, -2.76, 1288, 7340, 0.3609, "M", true)),
                    Contract("10009013", "50ETF沽3月2600A", 2.6, 0.103, 0.1003, "sina",
                             SinaBook(0.0998, 3, 0.1008, 2, -2.62, 22, 410, 0.3589, "A", true))}}};

    const Reply reply = Get("/option/chain?underlying=510050&month=2703");

    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(WithoutFundTime(reply.json), expected) << QJsonDocument(reply.json).toJson().toStdString();
}

// Sina's lists, then Sina failing every price: each contract and the fund from Eastmoney, with
// the fields its row gives (no sizes, change, limits or time; the flag from the short name).
TEST_F(OptionChainTest, shouldGiveEastmoneysFieldsForContractsThatFailOverThere) {
    m_sina.SetHandler([lists = SinaFromRecordedLines("sina-option-lines.txt")](const httplib::Request &request,
                                                                              httplib::Response &response) {
        if (request.path.find("OP_UP_") != std::string::npos)
            lists(request, response);
        else
            response.status = 500;
    });
    QJsonObject c2800 = Contract("10009004", "50ETF购3月2800", 2.8, 0.08, 0.0822, "eastmoney",
                                 EastmoneyBook(0.082, 0, 310, 0, "M", true));
    c2800.remove("ask");
    c2800.remove("openInterest");
    const QJsonObject expected{
        {"underlying", Fund50},
        {"month", "2703"},
        {"expiry", "2027-03-24"},
        {"calls", QJsonArray{Contract("10009001", "50ETF购3月2600", 2.6, 0.165, 0.1702, "eastmoney",
                                      EastmoneyBook(0.17, 0.1705, 1520, 8120, "M", true)),
                             Contract("10009002", "50ETF购3月2700", 2.7, 0.12, 0.12, "eastmoney",
                                      EastmoneyBook(0.118, 0.124, 0, 4210, "M", false)),
                             c2800,
                             Contract("10009003", "50ETF购3月2600A", 2.6, 0.162, 0.1668, "eastmoney",
                                      EastmoneyBook(0.166, 0.1675, 85, 960, "A", true))}},
        {"puts", QJsonArray{Contract("10009012", "50ETF沽3月2500", 2.5, 0.062, 0.0598, "eastmoney",
                                     EastmoneyBook(0.0596, 0.06, 940, 5100, "M", true)),
                            Contract("10009011", "50ETF沽3月2600", 2.6, 0.105, 0.1021, "eastmoney",
                                     EastmoneyBook(0.1019, 0.1023, 1288, 7340, "M", true)),
                            Contract("10009013", "50ETF沽3月2600A", 2.6, 0.103, 0.1003, "eastmoney",
                                     EastmoneyBook(0.0998, 0.1008, 22, 410, "A", true))}}};

    const Reply reply = Get("/option/chain?underlying=510050&month=2703");

    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(WithoutFundTime(reply.json), expected) << QJsonDocument(reply.json).toJson().toStdString();
    EXPECT_EQ(m_eastmoney.RequestCount(), 1u) << "every contract and the fund in one request";
}

// A board's refresh: the lists once a trading day, then one request for every price.
TEST_F(OptionChainTest, shouldAskOnlyForPricesWhenTheChainIsRefreshedTheSameTradingDay) {
    const std::string lists = "/list=OP_UP_5100502703,OP_DOWN_5100502703";
    const auto isPrices = [](const std::string &path) {
        return path.find("OP_UP_") == std::string::npos && path.find("CON_OP_10009001") != std::string::npos &&
               path.find("sh510050") != std::string::npos;
    };

    ASSERT_EQ(Get("/option/chain?underlying=510050&month=2703").status, 200);
    ASSERT_EQ(Get("/option/chain?underlying=510050&month=2703").status, 200);
    m_now = Wednesday.addSecs(5 * 3600); // the evening: the same trading day's lists
    ASSERT_EQ(Get("/option/chain?underlying=510050&month=2703").status, 200);
    const std::vector<std::string> sameDay = SinaPaths();
    m_now = BeijingMoment(QDate(2026, 12, 17), QTime(9, 31));
    ASSERT_EQ(Get("/option/chain?underlying=510050&month=2703").status, 200);

    ASSERT_EQ(sameDay.size(), 4u);
    EXPECT_EQ(sameDay[0], lists);
    for (size_t i = 1; i < sameDay.size(); ++i)
        EXPECT_TRUE(isPrices(sameDay[i])) << sameDay[i];
    const std::vector<std::string> nextDay = SinaPaths(sameDay.size());
    ASSERT_EQ(nextDay.size(), 2u);
    EXPECT_EQ(nextDay[0], lists);
    EXPECT_TRUE(isPrices(nextDay[1])) << nextDay[1];
    EXPECT_EQ(m_eastmoney.RequestCount(), 0u);
}

// On 2026-12-16 the lists of 2612, 2701, 2702, 2703 and 2706 are read in one request; 2701's are
// empty and 2706's unknown, so three months are listed, each with its first contract's expiry.
TEST_F(OptionChainTest, shouldListTheMonthsWithContractsAndTheirExpiries) {
    const QJsonObject expected{{"underlying", "510050"},
                               {"months", QJsonArray{QJsonObject{{"month", "2612"}, {"expiry", "2026-12-23"}},
                                                     QJsonObject{{"month", "2702"}, {"expiry", "2027-02-24"}},
                                                     QJsonObject{{"month", "2703"}, {"expiry", "2027-03-24"}}}}};

    const Reply first = Get("/option/months?underlying=510050");
    const Reply again = Get("/option/months?underlying=510050");
    const size_t monthsRequests = m_sina.RequestCount();
    ASSERT_EQ(Get("/option/chain?underlying=510050&month=2702").status, 200);

    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(first.json, expected) << QJsonDocument(first.json).toJson().toStdString();
    EXPECT_EQ(again.json, expected);
    const std::vector<std::string> paths = SinaPaths();
    ASSERT_EQ(monthsRequests, 2u) << "the lists, then the three first contracts; nothing the second time";
    EXPECT_EQ(paths[0], "/list=OP_UP_5100502612,OP_DOWN_5100502612,OP_UP_5100502701,OP_DOWN_5100502701,"
                        "OP_UP_5100502702,OP_DOWN_5100502702,OP_UP_5100502703,OP_DOWN_5100502703,"
                        "OP_UP_5100502706,OP_DOWN_5100502706");
    EXPECT_EQ(paths[1].size(), std::string("/list=").size() + 3 * 15 + 2);
    ASSERT_EQ(paths.size(), 3u) << "the chain of a month the months form read asks only for prices";
    EXPECT_EQ(paths[2].find("OP_UP_"), std::string::npos);
}

struct MonthsRefusalRow {
    const char *name;
    std::string target;
    const char *sources;
    bool sinaRefuses;
    int status;
    std::string reason;
};

class MonthsRefusalTest : public OptionChainTest, public ::testing::WithParamInterface<MonthsRefusalRow> {};

TEST_P(MonthsRefusalTest, shouldSayWhyWithAStatusOfItsKind) {
    const MonthsRefusalRow &row = GetParam();
    if (row.sinaRefuses)
        m_sina.SetHandler([](const httplib::Request &, httplib::Response &response) { response.status = 403; });
    Start(QString::fromLatin1(row.sources));

    const Reply reply = Get(row.target);

    EXPECT_EQ(reply.status, row.status);
    EXPECT_EQ(reply.json.value("reason").toString().toStdString(), row.reason);
}

const char *const AllMonths = "2612,2701,2702,2703,2706";

INSTANTIATE_TEST_SUITE_P(
    Errors, MonthsRefusalTest,
    ::testing::Values(
        MonthsRefusalRow{"StockForFund", "/option/months?underlying=600019", "sina,eastmoney", false, 400,
                         "600019：基金代码应为 6 位数字（上交所 5 开头，深交所 1 开头）"},
        MonthsRefusalRow{"NoFund", "/option/months?fund=510050", "sina,eastmoney", false, 400,
                         "expected underlying=<fund code>"},
        MonthsRefusalRow{"WithoutSina", "/option/months?underlying=510050", "eastmoney", false, 502,
                         "期权合约列表只有 sina 提供，行情来源中没有 sina"},
        MonthsRefusalRow{"FundWithoutOptions", "/option/months?underlying=510300", "sina,eastmoney", false, 404,
                         std::string("510300 ") + AllMonths + " 的期权合约列表：sina 没有这个基金这些月份的合约"},
        MonthsRefusalRow{"SinaRefuses", "/option/months?underlying=510050", "sina,eastmoney", true, 502,
                         std::string("510050 ") + AllMonths + " 的期权合约列表：sina 返回 HTTP 403"}),
    [](const auto &info) { return std::string(info.param.name); });

TQuoteOutcome Outcome(const TGatewaySymbol &symbol, double price, double previous) {
    TQuoteOutcome outcome;
    outcome.Symbol = symbol;
    outcome.Source = QStringLiteral("sina");
    outcome.Quote.Kind = TSymbolQuote::TKind::Price;
    outcome.Quote.Price = price;
    outcome.Quote.Previous = previous;
    return outcome;
}

TQuoteOutcome Call(const char *code, const char *expiry) {
    TQuoteOutcome call = Outcome(*OptionSymbol(QString::fromLatin1(code)), 0.17, 0.165);
    call.Quote.Terms = TOptionTerms{true, 2.6, QString::fromLatin1(expiry), QStringLiteral("510050"), std::nullopt};
    return call;
}

// The fund's time in Beijing time whatever zone it is held in; the expiry most contracts give;
// a contract without a book has none of its fields.
TEST(OptionChainJsonTest, shouldStateTheFundsTimeInBeijingAndTheExpiryMostContractsGive) {
    TQuoteOutcome fund = Outcome(*FundSymbol(QStringLiteral("510050")), 2.655, 2.641);
    fund.Quote.Time = QDateTime(QDate(2026, 12, 16), QTime(2, 41, 5), QTimeZone::utc());

    const QJsonObject chain = ChainObject(fund, QStringLiteral("2703"),
                                          {Call("10009001", "2027-03-25"), Call("10009002", "2027-03-24")},
                                          {Call("10009011", "2027-03-24")});

    EXPECT_EQ(chain.value("underlying").toObject().value("time").toString(), "2026-12-16T10:41:05+08:00");
    EXPECT_EQ(chain.value("expiry").toString(), "2027-03-24");
    EXPECT_EQ(chain.value("calls").toArray().first().toObject().keys(),
              (QStringList{"code", "expiry", "last", "name", "previousSettlement", "source", "strike", "symbol",
                           "type"}));
}

} // namespace
