// SPDX-License-Identifier: GPL-3.0-or-later
// A callable bull/bear contract's terms through the gateway's server on loopback: from a fake
// exchange serving a recorded warrant list and a recorded CBBC list under one base address, the
// prices from a fake Sina; a code of neither list, a CBBC list that fails, and a contract that
// left the list before its maturity (called).

#include "FakeOptionUpstreams.h"
#include "quoted/hongkong/HkexWarrantList.h"
#include "quoted/server/GatewayServer.h"

#include <gtest/gtest.h>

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

struct Reply {
    int status = 0;
    std::string body;
    QJsonObject json;
};

class HongKongCbbcGatewayTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_sina.SetHandler(SinaFromRecordedLines("sina-hk-cbbc.txt"));
        ServeHkex("hkex-cbbcfulllist.csv");
        ASSERT_TRUE(m_cache.isValid());
    }

    // The warrant list, and `cbbcList` as the CBBC list (empty: it fails).
    void ServeHkex(std::string cbbcList) {
        m_hkex.SetHandler([cbbcList](const httplib::Request &request, httplib::Response &response) {
            if (request.path == THkexWarrantList::ListPath)
                response.set_content(RecordedAnswer("hkex-dwfulllist.csv"), "text/csv");
            else if (request.path == THkexWarrantList::CbbcListPath && !cbbcList.empty())
                response.set_content(cbbcList.ends_with(".csv") ? RecordedAnswer(cbbcList.c_str()) : cbbcList,
                                     "text/csv");
            else
                response.status = 500;
        });
    }

    // Starts the gateway with both lists, GETs each of Targets in turn, between them moving the
    // clock by Step, and gives the last answer.
    Reply Get(const std::vector<std::string> &targets, std::chrono::hours step = 0h,
              const std::function<void()> &between = {}) {
        TQuoteGateway::TOptions options;
        options.Sources.push_back(MakeUpstreamSource(QStringLiteral("sina"), m_sina.Address()));
        options.Log = [](const QString &) {};
        TQuoteGateway gateway(std::move(options));
        const auto listOptions = [this](THkexWarrantList::TOptions list) {
            list.BaseUrl = m_hkex.Address();
            list.Folder = m_cache.path();
            list.Now = [this] { return m_now; };
            list.Log = [](const QString &) {};
            return list;
        };
        THkexWarrantList warrants(listOptions({}));
        THkexWarrantList contracts(listOptions(THkexWarrantList::CbbcOptions()));
        TOptionLookup::TOptions optionOptions;
        optionOptions.Hkex = &warrants;
        optionOptions.HkexCbbc = &contracts;
        optionOptions.Log = [](const QString &) {};
        TOptionLookup lookup(gateway, std::move(optionOptions));
        TGatewayServer server(gateway, lookup, 5s);
        QTcpServer probe; // a free port
        EXPECT_TRUE(probe.listen(QHostAddress::LocalHost));
        const int port = probe.serverPort();
        probe.close();
        EXPECT_TRUE(server.Start(QStringLiteral("127.0.0.1"), port));

        Reply reply;
        for (size_t i = 0; i < targets.size(); ++i) {
            if (i > 0) {
                m_now = m_now.addSecs(std::chrono::duration_cast<std::chrono::seconds>(step).count());
                if (between)
                    between();
            }
            QEventLoop loop;
            std::thread client([&] {
                httplib::Client http("127.0.0.1", port);
                reply = {};
                if (const httplib::Result result = http.Get(targets[i].c_str())) {
                    reply.status = result->status;
                    reply.body = result->body;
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

    LoopbackQuoteServer m_sina, m_hkex;
    QTemporaryDir m_cache;
    QDateTime m_now = QDateTime(QDate(2026, 1, 15), QTime(2, 0), Qt::UTC); // 10:00 in Hong Kong
};

TEST_F(HongKongCbbcGatewayTest, shouldAnswerABullBearContractsTermsFromTheExchangesCbbcList) {
    const Reply reply = Get({"/option/terms?code=58123"});

    ASSERT_EQ(reply.status, 200) << reply.body;
    const QJsonObject expected{
        {"code", "58123"}, {"symbol", "58123.hk"}, {"name", "腾讯法兴六甲牛R"}, {"last", 0.75},
        {"previousClose", 0.74}, {"delayMinutes", 15}, {"type", "bull"}, {"callLevel", 510},
        {"category", "R"}, {"called", false}, {"strike", 500}, {"expiry", "2026-06-29"},
        {"entitlementRatio", 100}, {"source", "hkex"}, {"priceSource", "sina"},
        {"underlying",
         QJsonObject{{"code", "00700"}, {"symbol", "00700.hk"}, {"name", "腾讯控股"}, {"last", 560}, {"previousClose", 558},
                     {"delayMinutes", 15}}}};
    EXPECT_EQ(reply.json, expected) << reply.body;
    EXPECT_TRUE(QFile::exists(m_cache.filePath(QStringLiteral("cbbcFullList.csv"))));
    EXPECT_TRUE(QFile::exists(m_cache.filePath(QStringLiteral("dwFullList.csv"))));
}

TEST_F(HongKongCbbcGatewayTest, shouldStillAnswerAWarrantWhenTheCbbcListFails) {
    ServeHkex("");
    EXPECT_EQ(Get({"/option/terms?code=12345"}).json.value("type").toString(), QStringLiteral("call"));
    const Reply contract = Get({"/option/terms?code=58123"});
    EXPECT_EQ(contract.status, 502);
    EXPECT_EQ(contract.json.value("reason").toString().toStdString(), "港交所牛熊证列表无法获取：返回 HTTP 500");
}

TEST_F(HongKongCbbcGatewayTest, shouldUseTheLastGoodCbbcListWhenAFetchFails) {
    m_now = QDateTime::currentDateTimeUtc(); // a kept copy's day is its file's
    Get({"/option/terms?code=58123"});
    ServeHkex("");
    m_now = m_now.addDays(1);
    const Reply reply = Get({"/option/terms?code=58123"});
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(reply.json.value("callLevel").toDouble(), 510);
}

TEST_F(HongKongCbbcGatewayTest, shouldSay404ForACodeOfNeitherList) {
    const Reply reply = Get({"/option/terms?code=59999"});
    EXPECT_EQ(reply.status, 404);
    EXPECT_EQ(reply.json.value("reason").toString().toStdString(),
              "59999：港交所权证列表（2026-01-15）中没有这支权证；59999：港交所牛熊证列表（2026-01-15）中没有这支牛熊证");
}

TEST_F(HongKongCbbcGatewayTest, shouldAnswerAContractGoneFromTheNextDaysListAsCalled) {
    // The next morning's list lacks 58123, matured in June: called overnight.
    QByteArray next = QByteArray::fromStdString(RecordedAnswer("hkex-cbbcfulllist.csv"));
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(next.constData() + 2), (next.size() - 2) / 2);
    QStringList lines = text.split(QStringLiteral("\r\n"));
    lines.removeIf([](const QString &line) { return line.startsWith(u"58123"); });
    const QString kept = lines.join(QStringLiteral("\r\n"));
    QByteArray bytes("\xFF\xFE");
    bytes.append(reinterpret_cast<const char *>(kept.utf16()), kept.size() * 2);

    const Reply reply = Get({"/option/terms?code=58123", "/option/terms?code=58123"}, 24h,
                            [this, bytes] { ServeHkex(bytes.toStdString()); });
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(reply.json.value("called").toBool(), true);
    EXPECT_EQ(reply.json.value("callLevel").toDouble(), 510);
}

} // namespace
