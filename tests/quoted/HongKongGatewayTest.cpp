// SPDX-License-Identifier: GPL-3.0-or-later
// Hong Kong securities through the gateway's server on loopback: prices from fake Tencent, Sina
// and Eastmoney services answering recorded Hong Kong answers, with failover and the delay
// header; a warrant's terms from a fake exchange serving a recorded warrant list.

#include "FakeOptionUpstreams.h"
#include "quoted/server/GatewayServer.h"
#include "quoted/hongkong/HkexWarrantList.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <string>
#include <thread>

using namespace std::chrono_literals;

namespace {

// A Tencent service answering each key asked with its line in the recorded answer `name`, and
// with v_pv_none_match="1"; once when any key is not in it.
LoopbackQuoteServer::Handler TencentFromRecordedLines(const char *name) {
    QMap<QByteArray, QByteArray> lines; // by key
    for (const QByteArray &line : QByteArray::fromStdString(RecordedAnswer(name)).split('\n')) {
        const qsizetype end = line.indexOf('=');
        if (line.startsWith("v_") && end > 2 && !line.startsWith("v_pv_none_match"))
            lines.insert(line.mid(2, end - 2), line + '\n');
    }
    return [lines](const httplib::Request &request, httplib::Response &response) {
        std::string body;
        bool unknown = false;
        for (const QString &key : AskedSymbols(request)) {
            unknown = unknown || !lines.contains(key.toLatin1());
            body += lines.value(key.toLatin1()).toStdString();
        }
        if (unknown)
            body += "v_pv_none_match=\"1\";\n";
        response.set_content(body, "text/html; charset=GBK");
    };
}

struct Reply {
    int status = 0;
    std::string body;
    std::string delay; // the X-Quote-Delay header
    std::string time;  // the X-Quote-Time header
    QJsonObject json;
};

enum class Hkex { List, Fails };

class HongKongGatewayTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_tencent.SetHandler(TencentFromRecordedLines("tencent-hk-none-match.txt"));
        m_sina.SetHandler(SinaFromRecordedLines("sina-hk.txt"));
        m_eastmoney.SetHandler(EastmoneyFromRecordedRows("eastmoney-hk.json"));
        ServeHkex(Hkex::List);
        ASSERT_TRUE(m_cache.isValid());
    }

    void ServeHkex(Hkex how) {
        m_hkex.SetHandler([how](const httplib::Request &request, httplib::Response &response) {
            if (how == Hkex::Fails || request.path != THkexWarrantList::ListPath) {
                response.status = 500;
                return;
            }
            response.set_content(RecordedAnswer("hkex-dwfulllist.csv"), "text/csv");
        });
    }

    // Starts the gateway asking Sources in order, GETs each of Targets from it in turn, and
    // gives the last answer.
    Reply Get(const std::vector<std::string> &targets, const QString &sources = QStringLiteral("tencent,sina,eastmoney")) {
        TQuoteGateway::TOptions options;
        for (const QString &name : sources.split(u','))
            options.Sources.push_back(MakeUpstreamSource(name, name == u"tencent" ? m_tencent.Address()
                                                               : name == u"sina"  ? m_sina.Address()
                                                                                  : m_eastmoney.Address()));
        options.Log = [](const QString &) {};
        TQuoteGateway gateway(std::move(options));
        THkexWarrantList::TOptions hkexOptions;
        hkexOptions.BaseUrl = m_hkex.Address();
        hkexOptions.Folder = m_cache.path();
        hkexOptions.Now = [this] { return m_now; };
        hkexOptions.Log = [](const QString &) {};
        THkexWarrantList hkex(std::move(hkexOptions));
        TOptionLookup::TOptions optionOptions;
        optionOptions.Hkex = &hkex;
        optionOptions.Log = [](const QString &) {};
        TOptionLookup lookup(gateway, std::move(optionOptions));
        TGatewayServer server(gateway, lookup, 5s);
        QTcpServer probe; // a free port
        EXPECT_TRUE(probe.listen(QHostAddress::LocalHost));
        const int port = probe.serverPort();
        probe.close();
        EXPECT_TRUE(server.Start(QStringLiteral("127.0.0.1"), port));

        Reply reply;
        for (const std::string &target : targets) {
            QEventLoop loop;
            std::thread client([&] {
                httplib::Client http("127.0.0.1", port);
                reply = {};
                if (const httplib::Result result = http.Get(target.c_str())) {
                    reply.status = result->status;
                    reply.body = result->body;
                    reply.delay = result->get_header_value("X-Quote-Delay");
                    reply.time = result->get_header_value("X-Quote-Time");
                    reply.json = QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object();
                }
                QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
            });
            QTimer::singleShot(20s, &loop, &QEventLoop::quit);
            loop.exec();
            client.join();
        }
        return reply;
    }

    LoopbackQuoteServer m_tencent, m_sina, m_eastmoney, m_hkex;
    QTemporaryDir m_cache;
    QDateTime m_now = QDateTime(QDate(2026, 2, 10), QTime(2, 0), Qt::UTC); // 10:00 in Hong Kong
};

std::string Price(const char *symbol, const char *format = "a") {
    return std::string("/download/javasoft.beans?SYMBOLS=") + symbol + "&&format=" + format;
}

TEST_F(HongKongGatewayTest, shouldAnswerAWarrantFromTheFirstServiceWithTheDelayHeader) {
    const Reply reply = Get({Price("12345.hk")});
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "0.152\r\n");
    EXPECT_EQ(reply.delay, "15");
    EXPECT_EQ(m_sina.RequestCount(), 0u);
}

// The service's "2026/02/10 10:41:07" in Hong Kong time, written by the gateway in its own form;
// a previous close is not of that time, and an unknown code has none.
TEST_F(HongKongGatewayTest, shouldSendTheQuotesOwnTimeInAHeaderOfItsOwnForm) {
    for (const char *sources : {"tencent", "sina"}) {
        SCOPED_TRACE(sources);
        EXPECT_EQ(Get({Price("12345.hk")}, QString::fromLatin1(sources)).time, "2026-02-10T10:41:07+08:00");
        const Reply previous = Get({Price("12345.hk", "p")}, QString::fromLatin1(sources));
        EXPECT_EQ(previous.status, 200);
        EXPECT_EQ(previous.time, "");
    }
    EXPECT_EQ(Get({Price("29999.hk")}).time, "");
}

TEST_F(HongKongGatewayTest, shouldPassAnUnknownHongKongCodeOnToTheNextService) {
    // Tencent does not know 00700 here; Sina has no trade yet and gives the previous close.
    const Reply reply = Get({Price("00700.hk")});
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "398.2\r\n");
    EXPECT_EQ(m_tencent.RequestCount(), 1u);
    EXPECT_EQ(m_sina.RequestCount(), 1u);
    EXPECT_EQ(m_eastmoney.RequestCount(), 0u);
}

TEST_F(HongKongGatewayTest, shouldAnswerAnIndexByNameFromEastmoneyAfterTheOthers) {
    const Reply reply = Get({Price("HSI.hk", "p")});
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "20111.1\r\n");
    EXPECT_EQ(m_eastmoney.Requests().at(0).target.find("secids=100.HSI") != std::string::npos, true);
}

TEST_F(HongKongGatewayTest, shouldSay404OnlyWhenEveryServiceSaysUnknown) {
    const Reply reply = Get({Price("29999.hk")});
    EXPECT_EQ(reply.status, 404);
    EXPECT_EQ(reply.body, "29999.hk：tencent 没有这个代码；sina 没有这个代码；eastmoney 没有这个代码\r\n");
    EXPECT_EQ(reply.delay, "");
}

TEST_F(HongKongGatewayTest, shouldFailOverFromALineThatCannotBeRead) {
    // Sina's line of 12346 is cut short; Eastmoney has no row: unknown there.
    const Reply reply = Get({Price("12346.hk")}, QStringLiteral("sina,eastmoney"));
    EXPECT_EQ(reply.status, 502);
    EXPECT_EQ(m_eastmoney.RequestCount(), 1u);
}

QJsonObject Underlying700() {
    return {{"code", "00700"}, {"symbol", "00700.hk"}, {"name", "腾讯控股"}, {"last", 398.2}, {"previousClose", 398.2},
            {"delayMinutes", 15}};
}

TEST_F(HongKongGatewayTest, shouldAnswerAWarrantsTermsFromTheExchangesListAndItsQuotes) {
    const Reply reply = Get({"/option/terms?code=12345"}, QStringLiteral("sina"));

    ASSERT_EQ(reply.status, 200) << reply.body;
    const QJsonObject expected{{"code", "12345"},
                               {"symbol", "12345.hk"},
                               {"name", "腾讯摩通六甲购A"},
                               {"last", 0.152},
                               {"previousClose", 0.147},
                               {"delayMinutes", 15},
                               {"type", "call"},
                               {"strike", 380},
                               {"expiry", "2026-06-29"},
                               {"entitlementRatio", 10},
                               {"source", "hkex"},
                               {"priceSource", "sina"},
                               {"underlying", Underlying700()}};
    EXPECT_EQ(reply.json, expected) << reply.body;
    EXPECT_TRUE(QFile::exists(m_cache.filePath(QStringLiteral("dwFullList.csv"))));
    EXPECT_FALSE(QFile::exists(m_cache.filePath(QStringLiteral("dwFullList.csv.part"))));
}

TEST_F(HongKongGatewayTest, shouldFetchTheListAtMostOnceADay) {
    m_now = QDateTime::currentDateTimeUtc(); // a kept copy's day is its file's
    Get({"/option/terms?code=12345", "/option/terms?code=23456"}, QStringLiteral("sina"));
    EXPECT_EQ(m_hkex.RequestCount(), 1u);
    // A restart the same day reads the copy kept.
    const Reply sameDay = Get({"/option/terms?code=12345"}, QStringLiteral("sina"));
    EXPECT_EQ(sameDay.status, 200);
    EXPECT_EQ(m_hkex.RequestCount(), 1u);
    // The next day's first look-up fetches it again.
    m_now = m_now.addDays(1);
    Get({"/option/terms?code=12345"}, QStringLiteral("sina"));
    EXPECT_EQ(m_hkex.RequestCount(), 2u);
}

TEST_F(HongKongGatewayTest, shouldUseTheLastGoodCopyWhenAFetchFails) {
    m_now = QDateTime::currentDateTimeUtc();
    Get({"/option/terms?code=12345"}, QStringLiteral("sina"));
    ServeHkex(Hkex::Fails);
    m_now = m_now.addDays(1);
    const Reply reply = Get({"/option/terms?code=12345"}, QStringLiteral("sina"));
    EXPECT_EQ(m_hkex.RequestCount(), 2u);
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(reply.json.value("strike").toDouble(), 380);
    EXPECT_EQ(reply.json.value("entitlementRatio").toDouble(), 10);
    EXPECT_TRUE(QFile::exists(m_cache.filePath(QStringLiteral("dwFullList.csv"))));
}

TEST_F(HongKongGatewayTest, shouldSayWhyWhenThereIsNoListAtAll) {
    ServeHkex(Hkex::Fails);
    const Reply reply = Get({"/option/terms?code=12345"}, QStringLiteral("sina"));
    EXPECT_EQ(reply.status, 502);
    EXPECT_EQ(reply.json.value("reason").toString().toStdString(), "港交所权证列表无法获取：返回 HTTP 500");
    EXPECT_FALSE(QFile::exists(m_cache.filePath(QStringLiteral("dwFullList.csv.part"))));
}

TEST_F(HongKongGatewayTest, shouldSay404ForACodeTheListDoesNotHave) {
    const Reply reply = Get({"/option/terms?code=29998"}, QStringLiteral("sina"));
    EXPECT_EQ(reply.status, 404);
    EXPECT_EQ(reply.json.value("reason").toString().toStdString(), "29998：港交所权证列表（2026-02-10）中没有这支权证");
    EXPECT_EQ(m_sina.RequestCount(), 0u);
}

} // namespace
