// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeUpstreams.h"
#include "HostileQuoteServers.h"
#include "PeakMemory.h"
#include "quoted/server/QuoteGateway.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <map>
#include <optional>
#include <string>

using namespace std::chrono_literals;

namespace {

// Each upstream request's deadline here: short, so that the table of slow services runs quickly.
constexpr auto UpstreamTimeout = 500ms;

// A gateway asking a fake Tencent first and a fake Sina second, with short deadlines.
class QuoteGatewayTest : public ::testing::Test {
protected:
    std::unique_ptr<TQuoteGateway> MakeGateway(std::optional<QString> tencentUrl = std::nullopt,
                                               std::chrono::milliseconds cacheFor = 2000ms) {
        TQuoteGateway::TOptions options;
        options.Sources = {MakeUpstreamSource(QStringLiteral("tencent"), tencentUrl.value_or(m_tencent.Address())),
                           MakeUpstreamSource(QStringLiteral("sina"), m_sina.Address())};
        options.Limits.Timeout = UpstreamTimeout;
        options.CacheFor = cacheFor;
        options.Log = [this](const QString &line) { m_log << line; };
        return std::make_unique<TQuoteGateway>(std::move(options));
    }

    // Looks every symbol up at once and waits for all answers.
    std::map<std::string, TGatewayAnswer> LookUp(TQuoteGateway &gateway, const QStringList &symbols) {
        std::map<std::string, TGatewayAnswer> answers;
        QEventLoop loop;
        int left = int(symbols.size());
        for (const QString &symbol : symbols)
            gateway.Lookup(*ParseGatewaySymbol(symbol), [&, symbol](const TGatewayAnswer &answer) {
                answers[symbol.toStdString()] = answer;
                if (--left == 0)
                    loop.quit();
            });
        QTimer::singleShot(20s, &loop, &QEventLoop::quit);
        loop.exec();
        EXPECT_EQ(left, 0) << "answers missing";
        return answers;
    }

    void SinaAnswersBoth() {
        m_sina.SetHandler([](const httplib::Request &, httplib::Response &response) {
            response.set_content(RecordedAnswer("sina-two.txt"), "text/html; charset=GBK");
        });
    }

    LoopbackQuoteServer m_tencent;
    LoopbackQuoteServer m_sina;
    QStringList m_log;
};

// The peak memory one hostile answer may add: the answer limit and Qt's buffers, far below the
// 50 MiB answer. AddressSanitizer's shadow memory and quarantine make any bound meaningless.
#ifndef __SANITIZE_ADDRESS__
constexpr qint64 HostileMemoryBoundKiB = 8 * 1024;
#endif
// What a lookup may take beyond the first service's deadline: the second service's answer,
// aborting the first request and the test's own work.
constexpr qint64 DeadlineMarginMs = 2000;

const QStringList Both{QStringLiteral("600019.ss"), QStringLiteral("000898.sz")};

enum class Upstream { Refused, NeverAnswers, Trickles, FiftyMegabytes, Garbage, RedirectLoop, WrongSymbol,
                      WrongEncoding, ClosesMidAnswer, NoneMatch, Implausible, Repeated };

struct HostileRow {
    const char *name;
    Upstream behaviour;
    int status;           // of both symbols
    bool nextSourceAsked; // the second service was asked
};

class HostileUpstreamTest : public QuoteGatewayTest, public ::testing::WithParamInterface<HostileRow> {
protected:
    // Sets the fake Tencent up to misbehave; returns its address.
    QString Arrange(Upstream behaviour) {
        const auto answer = [this](std::string body) {
            m_tencent.SetHandler([body](const httplib::Request &, httplib::Response &response) {
                response.set_content(body, "text/html; charset=GBK");
            });
        };
        switch (behaviour) {
        case Upstream::Refused: return m_hostile.Address(Hostile::Refused);
        case Upstream::NeverAnswers: return m_hostile.Address(Hostile::NeverAnswers);
        case Upstream::Trickles: return m_hostile.Address(Hostile::Trickles);
        case Upstream::FiftyMegabytes: return m_hostile.Address(Hostile::FiftyMegabytes);
        case Upstream::Garbage: return m_hostile.Address(Hostile::Garbage);
        case Upstream::RedirectLoop: return m_hostile.Address(Hostile::RedirectLoop);
        case Upstream::WrongSymbol: // another security's line under the asked key, with a price of 99
            answer("v_sh600019=\"1~name~600020~99~99~99\";\nv_sz000899=\"51~name~000899~99~99~99\";\n");
            break;
        case Upstream::WrongEncoding: answer(RecordedAnswer("tencent-utf8-name.txt")); break;
        case Upstream::ClosesMidAnswer:
            m_tencent.SetHandler([](const httplib::Request &, httplib::Response &response) {
                response.set_content_provider(1000, "text/html", [](size_t offset, size_t, httplib::DataSink &sink) {
                    if (offset > 0)
                        return false; // the connection is closed with 900 bytes missing
                    const std::string start = RecordedAnswer("tencent-two.txt").substr(0, 100);
                    return sink.write(start.data(), start.size());
                });
            });
            break;
        case Upstream::NoneMatch: answer("v_pv_none_match=\"1\";\n"); break;
        case Upstream::Implausible: // prices no security has: no price at all
            answer("v_sh600019=\"1~name~600019~1e308~6.48~6.47\";\nv_sz000898=\"51~name~000898~4.9e-324~2.70~2.69\";\n");
            break;
        case Upstream::Repeated: // each line twice: which is true cannot be told
            answer("v_sh600019=\"1~name~600019~99~99~99\";\nv_sz000898=\"51~name~000898~99~99~99\";\n"
                   "v_sh600019=\"1~name~600019~98~98~98\";\nv_sz000898=\"51~name~000898~98~98~98\";\n");
            break;
        }
        return m_tencent.Address();
    }

    HostileQuoteServers m_hostile{m_tencent};
};

// Each misbehaving first service ends the request within the deadline: a failure sends both
// symbols to the next service, whose prices arrive, never another symbol's or a partial answer's;
// an unknown security ends as 404 at once. The memory stays bounded.
TEST_P(HostileUpstreamTest, shouldFailOverOnlyOnFailuresAndNeverMixSymbols) {
    SinaAnswersBoth();
    auto gateway = MakeGateway(Arrange(GetParam().behaviour));
    PeakMemory peak;
    QElapsedTimer elapsed;
    elapsed.start();

    const auto answers = LookUp(*gateway, Both);

    EXPECT_LT(elapsed.elapsed(), UpstreamTimeout.count() + DeadlineMarginMs);
#ifndef __SANITIZE_ADDRESS__
    EXPECT_LT(peak.GrowthKiB(), HostileMemoryBoundKiB);
#endif
    for (const auto &[symbol, answer] : answers)
        EXPECT_EQ(answer.Status, GetParam().status) << symbol << ": " << answer.Body.toStdString();
    if (GetParam().status == 200) {
        EXPECT_EQ(answers.at("600019.ss").Body, "6.52\r\n");
        EXPECT_EQ(answers.at("000898.sz").Body, "2.7\r\n");
        EXPECT_FALSE(m_log.isEmpty());
        EXPECT_TRUE(m_log.first().startsWith(QStringLiteral("tencent: "))) << m_log.first().toStdString();
    } else {
        EXPECT_EQ(answers.at("600019.ss").Body.toStdString(), "600019.ss：tencent 没有这个代码\r\n");
        EXPECT_TRUE(m_log.isEmpty()) << m_log.join(u'\n').toStdString();
    }
    EXPECT_EQ(m_sina.RequestCount(), GetParam().nextSourceAsked ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Upstreams, HostileUpstreamTest,
    ::testing::Values(HostileRow{"Refused", Upstream::Refused, 200, true},
                      HostileRow{"NeverAnswers", Upstream::NeverAnswers, 200, true},
                      HostileRow{"Trickles", Upstream::Trickles, 200, true},
                      HostileRow{"FiftyMegabytes", Upstream::FiftyMegabytes, 200, true},
                      HostileRow{"Garbage", Upstream::Garbage, 200, true},
                      HostileRow{"RedirectLoop", Upstream::RedirectLoop, 200, true},
                      HostileRow{"WrongSymbol", Upstream::WrongSymbol, 200, true},
                      HostileRow{"WrongEncoding", Upstream::WrongEncoding, 200, true},
                      HostileRow{"ClosesMidAnswer", Upstream::ClosesMidAnswer, 200, true},
                      HostileRow{"NoneMatch", Upstream::NoneMatch, 404, false},
                      HostileRow{"Implausible", Upstream::Implausible, 200, true},
                      HostileRow{"Repeated", Upstream::Repeated, 200, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(QuoteGatewayTest, shouldAnswer502WithEachServicesReasonWhenAllFail) {
    m_sina.SetHandler([](const httplib::Request &, httplib::Response &response) {
        response.status = 403;
        response.set_content(RecordedAnswer("sina-kinsoku.txt"), "text/html");
    });
    HostileQuoteServers hostile(m_tencent);
    auto gateway = MakeGateway(hostile.Address(Hostile::Refused));

    const auto answers = LookUp(*gateway, {QStringLiteral("600019.ss")});

    EXPECT_EQ(answers.at("600019.ss").Status, 502);
    EXPECT_EQ(answers.at("600019.ss").Body.toStdString(),
              "600019.ss：所有行情来源都失败：tencent 无法访问（Connection refused）；sina 返回 HTTP 403\r\n");
    EXPECT_EQ(m_log.size(), 2);
}

TEST_F(QuoteGatewayTest, shouldAnswer502NamingTheImplausiblePriceWhenEveryServiceGaveOne) {
    m_tencent.SetHandler([](const httplib::Request &, httplib::Response &response) {
        response.set_content("v_sh600019=\"1~name~600019~1e308~6.48~6.47\";\n", "text/html; charset=GBK");
    });
    m_sina.SetHandler([](const httplib::Request &, httplib::Response &response) {
        response.set_content("var hq_str_sh600019=\"name,6.470,6.480,1E20,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
                             "0,0,0,2024-01-05,14:30:12,00\";\n",
                             "text/html; charset=GBK");
    });
    auto gateway = MakeGateway();

    const auto answers = LookUp(*gateway, {QStringLiteral("600019.ss")});

    EXPECT_EQ(answers.at("600019.ss").Status, 502);
    EXPECT_EQ(answers.at("600019.ss").Body.toStdString(),
              "600019.ss：所有行情来源都失败：tencent 价格不合理：1E308；sina 价格不合理：1E20\r\n");
}

TEST_F(QuoteGatewayTest, shouldAnswer504WhenEveryServiceTimedOut) {
    m_tencent.NeverAnswer();
    m_sina.NeverAnswer();
    auto gateway = MakeGateway();

    const auto answers = LookUp(*gateway, {QStringLiteral("600019.ss")});

    EXPECT_EQ(answers.at("600019.ss").Status, 504);
    EXPECT_EQ(answers.at("600019.ss").Body.toStdString(),
              "600019.ss：所有行情来源都失败：tencent 0.5 秒内没有应答；sina 0.5 秒内没有应答\r\n");
}

// Requests arriving together are one upstream request; a symbol asked again while it is being
// fetched joins that fetch; a price fetched a moment ago comes from memory, an older one not.
TEST_F(QuoteGatewayTest, shouldCoalesceJoinAndRememberForAMoment) {
    m_tencent.SetHandler([this](const httplib::Request &request, httplib::Response &response) {
        m_tencent.WaitForRelease(100ms); // long enough for the second lookup to join
        TencentForEverySymbol()(request, response);
    });
    auto gateway = MakeGateway(std::nullopt, 300ms);
    QStringList symbols;
    for (int i = 0; i < 60; ++i)
        symbols << QStringLiteral("58%1.ss").arg(i, 4, 10, QChar(u'0'));
    std::optional<TGatewayAnswer> joined;
    QTimer::singleShot(30ms, [&] {
        gateway->Lookup(*ParseGatewaySymbol(QStringLiteral("580007.ss")),
                        [&](const TGatewayAnswer &answer) { joined = answer; });
    });

    const auto answers = LookUp(*gateway, symbols + symbols); // each symbol asked twice at once

    ASSERT_EQ(m_tencent.RequestCount(), 1u);
    QStringList asked;
    for (const QString &symbol : symbols)
        asked << QStringLiteral("sh") + symbol.left(6);
    EXPECT_EQ(m_tencent.Requests()[0].path, "/q=" + asked.join(u',').toStdString());
    EXPECT_EQ(answers.at("580007.ss").Body, "5.80007\r\n");
    ASSERT_TRUE(joined.has_value());
    EXPECT_EQ(joined->Body, "5.80007\r\n");

    LookUp(*gateway, {QStringLiteral("580001.ss")});
    EXPECT_EQ(m_tencent.RequestCount(), 1u);
    // Once the price is older than the time it is remembered, it is fetched again.
    QEventLoop pause;
    QTimer::singleShot(350ms, &pause, &QEventLoop::quit);
    pause.exec();
    LookUp(*gateway, {QStringLiteral("580001.ss")});
    EXPECT_EQ(m_tencent.RequestCount(), 2u);
}

} // namespace
