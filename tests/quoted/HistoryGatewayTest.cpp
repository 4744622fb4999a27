// SPDX-License-Identifier: GPL-3.0-or-later
// Daily histories through the gateway: each service's recorded answers read, the services asked
// in order with failover, a bar of today left out before the close, answers kept on disk until
// the next close (a clock the test moves), the request form on the listening side.

#include "FakeUpstreams.h"
#include "quoted/server/GatewayServer.h"
#include "quoted/history/HistoryLookup.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTimer>

#include <chrono>
#include <map>
#include <string>
#include <thread>

using namespace std::chrono_literals;

namespace {

const TGatewaySymbol Fund = *ParseGatewaySymbol(QStringLiteral("510050.ss"));

// A moment in Beijing time.
QDateTime Beijing(int year, int month, int day, int hour, int minute) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone(8 * 3600));
}

struct ReadRow {
    const char *name;
    const char *source;
    const char *answer;
    THistoryAnswer::TKind kind;
    size_t closes;
    double lastClose;
    const char *reason;
};

class HistoryReadTest : public ::testing::TestWithParam<ReadRow> {};

TEST_P(HistoryReadTest, shouldReadTheClosesOrSayWhyNot) {
    const ReadRow &row = GetParam();
    const auto source = MakeHistorySource(QString::fromLatin1(row.source), QStringLiteral("http://127.0.0.1"));

    const THistoryAnswer answer = source->Read(QByteArray::fromStdString(RecordedAnswer(row.answer)), Fund);

    EXPECT_EQ(answer.Kind, row.kind) << answer.Reason.toStdString();
    ASSERT_EQ(answer.Closes.size(), row.closes);
    if (row.closes > 0) {
        EXPECT_EQ(answer.Closes.front().Date, QDate(2026, 12, 10));
        EXPECT_EQ(answer.Closes.back().Date, QDate(2026, 12, 16));
        EXPECT_DOUBLE_EQ(answer.Closes.back().Close, row.lastClose);
    }
    EXPECT_TRUE(answer.Reason.contains(QString::fromUtf8(row.reason))) << answer.Reason.toStdString();
}

using Kind = THistoryAnswer::TKind;

INSTANTIATE_TEST_SUITE_P(
    Answers, HistoryReadTest,
    ::testing::Values(
        ReadRow{"EastmoneyGood", "eastmoney", "eastmoney-history-good.json", Kind::Closes, 5, 3.131, ""},
        ReadRow{"EastmoneyUnknown", "eastmoney", "eastmoney-history-unknown.json", Kind::Unknown, 0, 0, "没有"},
        ReadRow{"EastmoneyEmpty", "eastmoney", "eastmoney-history-empty.json", Kind::Unknown, 0, 0, "没有"},
        ReadRow{"EastmoneyGarbage", "eastmoney", "eastmoney-history-garbage.html", Kind::Failed, 0, 0, "不是日线"},
        // Another security's bars never count as the one asked.
        ReadRow{"EastmoneyOtherCode", "eastmoney", "eastmoney-history-exdate-hfq.json", Kind::Failed, 0, 0, "600123"},
        ReadRow{"TencentGood", "tencent", "tencent-history-good.json", Kind::Closes, 5, 3.445, ""},
        ReadRow{"TencentUnknown", "tencent", "tencent-history-unknown.json", Kind::Unknown, 0, 0, "没有"},
        ReadRow{"TencentUnknownEmptyDay", "tencent", "tencent-history-unknown-day.json", Kind::Unknown, 0, 0, "没有"},
        ReadRow{"TencentEmpty", "tencent", "tencent-history-empty.json", Kind::Unknown, 0, 0, "没有"},
        ReadRow{"TencentGarbage", "tencent", "tencent-history-garbage.txt", Kind::Failed, 0, 0, "不是日线"},
        ReadRow{"TencentUnadjusted", "tencent", "tencent-history-unadjusted.json", Kind::Failed, 0, 0, "后复权"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(HistoryRequestTest, shouldAskBackwardAdjustedDailyBars) {
    const auto eastmoney = MakeHistorySource(QStringLiteral("eastmoney"), QStringLiteral("http://127.0.0.1:1/"));
    const auto tencent = MakeHistorySource(QStringLiteral("tencent"), QStringLiteral("http://127.0.0.1:2"));
    const TGatewaySymbol shenzhen = *ParseGatewaySymbol(QStringLiteral("159915.sz"));

    EXPECT_EQ(eastmoney->Request(shenzhen, 251).url().toString().toStdString(),
              "http://127.0.0.1:1/api/qt/stock/kline/get?secid=0.159915&klt=101&fqt=2&end=20500101&lmt=251"
              "&fields1=f1,f2,f3,f4,f5,f6&fields2=f51,f52,f53,f54,f55,f56");
    EXPECT_EQ(tencent->Request(Fund, 61).url().toString().toStdString(),
              "http://127.0.0.1:2/appstock/app/fqkline/get?param=sh510050,day,,,61,hfq");
    // Hong Kong: Eastmoney's market 116, Tencent's hk prefix.
    const TGatewaySymbol hongKong = *ParseGatewaySymbol(QStringLiteral("00700.hk"));
    EXPECT_EQ(eastmoney->Request(hongKong, 61).url().toString().toStdString(),
              "http://127.0.0.1:1/api/qt/stock/kline/get?secid=116.00700&klt=101&fqt=2&end=20500101&lmt=61"
              "&fields1=f1,f2,f3,f4,f5,f6&fields2=f51,f52,f53,f54,f55,f56");
    EXPECT_EQ(tencent->Request(hongKong, 61).url().toString().toStdString(),
              "http://127.0.0.1:2/appstock/app/fqkline/get?param=hk00700,day,,,61,hfq");
}

// Unadjusted closes: each service's recorded answers read for a request of adjust=none.
class HistoryUnadjustedReadTest : public ::testing::TestWithParam<ReadRow> {};

TEST_P(HistoryUnadjustedReadTest, shouldReadTheUnadjustedClosesOnly) {
    const ReadRow &row = GetParam();
    const auto source = MakeHistorySource(QString::fromLatin1(row.source), QStringLiteral("http://127.0.0.1"));

    const THistoryAnswer answer =
        source->Read(QByteArray::fromStdString(RecordedAnswer(row.answer)), Fund, THistoryAdjustment::None);

    EXPECT_EQ(answer.Kind, row.kind) << answer.Reason.toStdString();
    ASSERT_EQ(answer.Closes.size(), row.closes);
    if (row.closes > 0) {
        EXPECT_DOUBLE_EQ(answer.Closes.back().Close, row.lastClose);
    }
    EXPECT_TRUE(answer.Reason.contains(QString::fromUtf8(row.reason))) << answer.Reason.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Answers, HistoryUnadjustedReadTest,
    ::testing::Values(
        // Eastmoney's answer does not name its adjustment: the request's fqt=0 decides.
        ReadRow{"EastmoneyGood", "eastmoney", "eastmoney-history-good.json", Kind::Closes, 5, 3.131, ""},
        ReadRow{"EastmoneyUnknown", "eastmoney", "eastmoney-history-unknown.json", Kind::Unknown, 0, 0, "没有"},
        ReadRow{"TencentDay", "tencent", "tencent-history-unadjusted.json", Kind::Closes, 5, 3.131, ""},
        // Adjusted rows are never taken for the prices traded.
        ReadRow{"TencentOnlyAdjusted", "tencent", "tencent-history-good.json", Kind::Failed, 0, 0, "不复权"},
        ReadRow{"TencentUnknown", "tencent", "tencent-history-unknown.json", Kind::Unknown, 0, 0, "没有"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(HistoryRequestTest, shouldAskUnadjustedDailyBarsForAdjustNone) {
    const auto eastmoney = MakeHistorySource(QStringLiteral("eastmoney"), QStringLiteral("http://127.0.0.1:1"));
    const auto tencent = MakeHistorySource(QStringLiteral("tencent"), QStringLiteral("http://127.0.0.1:2"));
    const TGatewaySymbol hongKong = *ParseGatewaySymbol(QStringLiteral("00700.hk"));

    EXPECT_EQ(eastmoney->Request(Fund, 40, THistoryAdjustment::None).url().toString().toStdString(),
              "http://127.0.0.1:1/api/qt/stock/kline/get?secid=1.510050&klt=101&fqt=0&end=20500101&lmt=40"
              "&fields1=f1,f2,f3,f4,f5,f6&fields2=f51,f52,f53,f54,f55,f56");
    EXPECT_EQ(tencent->Request(hongKong, 40, THistoryAdjustment::None).url().toString().toStdString(),
              "http://127.0.0.1:2/appstock/app/fqkline/get?param=hk00700,day,,,40,");
}

// A fake service answering every request with one recorded answer.
LoopbackQuoteServer::Handler Recorded(const char *name) {
    return [body = RecordedAnswer(name)](const httplib::Request &, httplib::Response &response) {
        response.set_content(body, "application/json; charset=utf-8");
    };
}

LoopbackQuoteServer::Handler Failing() {
    return [](const httplib::Request &, httplib::Response &response) { response.status = 500; };
}

// A history lookup over a fake Eastmoney and Tencent, its cache in a folder of its own and its
// clock at Now.
class HistoryLookupFixture {
public:
    explicit HistoryLookupFixture(const QString &sources = QStringLiteral("eastmoney,tencent"))
        : sources(sources), lookup(Make(*this)) {}

    // A lookup asking the fixture's services.
    static std::unique_ptr<THistoryLookup> Make(HistoryLookupFixture &fixture) {
        const std::map<QString, QString> addresses{{QStringLiteral("eastmoney"), fixture.eastmoney.Address()},
                                                   {QStringLiteral("tencent"), fixture.tencent.Address()}};
        THistoryLookup::TOptions options;
        for (const QString &name : fixture.sources.split(u',', Qt::SkipEmptyParts))
            options.Sources.push_back(MakeHistorySource(name, addresses.at(name)));
        options.CacheFolder = fixture.cache.filePath(QStringLiteral("history"));
        options.Now = [&fixture] { return fixture.now; };
        options.Log = [](const QString &) {};
        return std::make_unique<THistoryLookup>(std::move(options));
    }

    TGatewayAnswer Ask(const QString &symbol, const QString &days, const QString &adjust = {}) {
        std::optional<TGatewayAnswer> answer;
        QEventLoop loop;
        lookup->Lookup(
            symbol, days,
            [&](const TGatewayAnswer &result) {
                answer = result;
                loop.quit();
            },
            adjust);
        QTimer::singleShot(20s, &loop, &QEventLoop::quit);
        loop.exec();
        return answer.value_or(TGatewayAnswer{0, "no answer"});
    }

    LoopbackQuoteServer eastmoney, tencent;
    QTemporaryDir cache;
    QDateTime now = Beijing(2026, 12, 16, 20, 0);
    QString sources;
    std::unique_ptr<THistoryLookup> lookup;
};

QJsonObject Json(const TGatewayAnswer &answer) {
    return QJsonDocument::fromJson(answer.Body).object();
}

enum class Upstream { Good, Unknown, Empty, Garbage, Fails };

LoopbackQuoteServer::Handler EastmoneyAs(Upstream upstream) {
    switch (upstream) {
    case Upstream::Good: return Recorded("eastmoney-history-good.json");
    case Upstream::Unknown: return Recorded("eastmoney-history-unknown.json");
    case Upstream::Empty: return Recorded("eastmoney-history-empty.json");
    case Upstream::Garbage: return Recorded("eastmoney-history-garbage.html");
    case Upstream::Fails: break;
    }
    return Failing();
}

LoopbackQuoteServer::Handler TencentAs(Upstream upstream) {
    switch (upstream) {
    case Upstream::Good: return Recorded("tencent-history-good.json");
    case Upstream::Unknown: return Recorded("tencent-history-unknown.json");
    case Upstream::Empty: return Recorded("tencent-history-empty.json");
    case Upstream::Garbage: return Recorded("tencent-history-garbage.txt");
    case Upstream::Fails: break;
    }
    return Failing();
}

struct LookupRow {
    const char *name;
    const char *sources;
    Upstream eastmoney, tencent;
    int status;
    const char *source;  // for 200: the service named in the answer
    const char *reason;  // otherwise: the reason's text
    size_t eastmoneyRequests, tencentRequests;
};

class HistoryLookupTest : public ::testing::TestWithParam<LookupRow> {};

TEST_P(HistoryLookupTest, shouldAskTheServicesInOrderUntilOneHasTheHistory) {
    const LookupRow &row = GetParam();
    HistoryLookupFixture fixture(QString::fromLatin1(row.sources));
    fixture.eastmoney.SetHandler(EastmoneyAs(row.eastmoney));
    fixture.tencent.SetHandler(TencentAs(row.tencent));

    const TGatewayAnswer answer = fixture.Ask(QStringLiteral("510050.ss"), QStringLiteral("251"));

    EXPECT_EQ(answer.Status, row.status) << answer.Body.toStdString();
    const QJsonObject json = Json(answer);
    if (row.status == 200) {
        EXPECT_EQ(json.value(QStringLiteral("source")).toString(), QString::fromLatin1(row.source));
        EXPECT_EQ(json.value(QStringLiteral("symbol")).toString(), QStringLiteral("510050.ss"));
        EXPECT_EQ(json.value(QStringLiteral("adjustment")).toString(), QStringLiteral("hfq"));
        EXPECT_EQ(json.value(QStringLiteral("closes")).toArray().size(), 5);
    } else {
        EXPECT_EQ(json.value(QStringLiteral("reason")).toString().toStdString(), row.reason);
    }
    EXPECT_EQ(fixture.eastmoney.RequestCount(), row.eastmoneyRequests);
    EXPECT_EQ(fixture.tencent.RequestCount(), row.tencentRequests);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, HistoryLookupTest,
    ::testing::Values(
        LookupRow{"EastmoneyFirst", "eastmoney,tencent", Upstream::Good, Upstream::Good, 200, "eastmoney", "", 1, 0},
        LookupRow{"OrderGiven", "tencent,eastmoney", Upstream::Good, Upstream::Good, 200, "tencent", "", 0, 1},
        LookupRow{"UnknownThenTencent", "eastmoney,tencent", Upstream::Unknown, Upstream::Good, 200, "tencent", "", 1, 1},
        LookupRow{"GarbageThenTencent", "eastmoney,tencent", Upstream::Garbage, Upstream::Good, 200, "tencent", "", 1, 1},
        LookupRow{"FailsThenTencent", "eastmoney,tencent", Upstream::Fails, Upstream::Good, 200, "tencent", "", 1, 1},
        LookupRow{"UnknownEverywhere", "eastmoney,tencent", Upstream::Unknown, Upstream::Empty, 404, "",
                  "510050.ss：eastmoney 没有这个代码的日线；tencent 没有这个代码的日线", 1, 1},
        LookupRow{"UnknownThenGarbage", "eastmoney,tencent", Upstream::Empty, Upstream::Garbage, 502, "",
                  "510050.ss：所有日线来源都失败：eastmoney 没有这个代码的日线；tencent 应答不是日线 JSON", 1, 1},
        LookupRow{"OnlyEastmoneyFails", "eastmoney", Upstream::Fails, Upstream::Good, 502, "",
                  "510050.ss：所有日线来源都失败：eastmoney 返回 HTTP 500", 1, 0},
        LookupRow{"NoSourceWithHistory", "", Upstream::Good, Upstream::Good, 502, "",
                  "510050.ss：行情来源中没有提供日线的来源（eastmoney、tencent）", 0, 0}),
    [](const auto &info) { return std::string(info.param.name); });

struct RefusalRow {
    const char *name;
    const char *symbol;
    const char *days;
};

class HistoryRefusalTest : public ::testing::TestWithParam<RefusalRow> {};

// Nothing but a stock's or fund's symbol and a sensible count is ever sent upstream.
TEST_P(HistoryRefusalTest, shouldRefuseWithoutAskingUpstream) {
    HistoryLookupFixture fixture;
    fixture.eastmoney.SetHandler(EastmoneyAs(Upstream::Good));

    const TGatewayAnswer answer =
        fixture.Ask(QString::fromLatin1(GetParam().symbol), QString::fromLatin1(GetParam().days));

    EXPECT_EQ(answer.Status, 400);
    EXPECT_FALSE(Json(answer).value(QStringLiteral("reason")).toString().isEmpty());
    EXPECT_EQ(fixture.eastmoney.RequestCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, HistoryRefusalTest,
    ::testing::Values(RefusalRow{"NoSuffix", "510050", "251"}, RefusalRow{"Path", "../x.ss", "251"},
                      RefusalRow{"Option", "10008123.ss", "251"}, RefusalRow{"ZeroDays", "510050.ss", "0"},
                      RefusalRow{"TooManyDays", "510050.ss", "1001"}, RefusalRow{"NoNumber", "510050.ss", "a"}),
    [](const auto &info) { return std::string(info.param.name); });

struct TodayRow {
    const char *name;
    QDateTime now;
    int closes;
    const char *lastDate;
};

class HistoryTodayTest : public ::testing::TestWithParam<TodayRow> {};

// The recorded answers end with a bar of 2026-12-16.
TEST_P(HistoryTodayTest, shouldLeaveOutTodaysBarBeforeTheClose) {
    HistoryLookupFixture fixture;
    fixture.eastmoney.SetHandler(EastmoneyAs(Upstream::Good));
    fixture.now = GetParam().now;

    const QJsonArray closes =
        Json(fixture.Ask(QStringLiteral("510050.ss"), QStringLiteral("251"))).value(QStringLiteral("closes")).toArray();

    ASSERT_EQ(closes.size(), GetParam().closes);
    EXPECT_EQ(closes.last().toArray().at(0).toString().toStdString(), GetParam().lastDate);
}

INSTANTIATE_TEST_SUITE_P(
    Clock, HistoryTodayTest,
    ::testing::Values(TodayRow{"DuringTheSession", Beijing(2026, 12, 16, 14, 59), 4, "2026-12-15"},
                      TodayRow{"AtTheClose", Beijing(2026, 12, 16, 15, 0), 5, "2026-12-16"},
                      TodayRow{"NextMorning", Beijing(2026, 12, 17, 9, 0), 5, "2026-12-16"},
                      // 06:59 UTC is 14:59 in Beijing.
                      TodayRow{"ClockInUtc", QDateTime(QDate(2026, 12, 16), QTime(6, 59), QTimeZone::utc()), 4,
                               "2026-12-15"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(HistoryCacheTest, shouldAnswerFromDiskUntilTheNextClose) {
    HistoryLookupFixture fixture;
    fixture.eastmoney.SetHandler(EastmoneyAs(Upstream::Good));
    fixture.now = Beijing(2026, 12, 16, 20, 0);

    EXPECT_EQ(fixture.Ask(QStringLiteral("510050.ss"), QStringLiteral("251")).Status, 200);
    // Fewer days are cut from the entry; a service failing meanwhile is not asked.
    fixture.eastmoney.SetHandler(Failing());
    fixture.now = Beijing(2026, 12, 17, 14, 59);
    const TGatewayAnswer cached = fixture.Ask(QStringLiteral("510050.ss"), QStringLiteral("3"));
    EXPECT_EQ(cached.Status, 200);
    const QJsonArray closes = Json(cached).value(QStringLiteral("closes")).toArray();
    ASSERT_EQ(closes.size(), 3);
    EXPECT_EQ(closes.first().toArray().at(0).toString(), QStringLiteral("2026-12-14"));
    EXPECT_EQ(Json(cached).value(QStringLiteral("source")).toString(), QStringLiteral("eastmoney"));
    EXPECT_EQ(fixture.eastmoney.RequestCount(), 1u);

    // A gateway started later, without any service, reads the same entry: it is on disk.
    THistoryLookup::TOptions restarted;
    restarted.CacheFolder = fixture.cache.filePath(QStringLiteral("history"));
    restarted.Now = [&fixture] { return fixture.now; };
    fixture.lookup = std::make_unique<THistoryLookup>(std::move(restarted));
    EXPECT_EQ(fixture.Ask(QStringLiteral("510050.ss"), QStringLiteral("251")).Status, 200);
    fixture.lookup = HistoryLookupFixture::Make(fixture);

    // More days than were asked, or the next close, ask again.
    EXPECT_EQ(fixture.Ask(QStringLiteral("510050.ss"), QStringLiteral("252")).Status, 502);
    EXPECT_EQ(fixture.eastmoney.RequestCount(), 2u);
    fixture.eastmoney.SetHandler(EastmoneyAs(Upstream::Good));
    fixture.now = Beijing(2026, 12, 17, 15, 0);
    EXPECT_EQ(fixture.Ask(QStringLiteral("510050.ss"), QStringLiteral("251")).Status, 200);
    EXPECT_EQ(fixture.eastmoney.RequestCount(), 3u);
}

TEST(HistoryCacheTest, shouldKeepAdjustedAndUnadjustedClosesApart) {
    HistoryLookupFixture fixture(QStringLiteral("tencent"));
    fixture.tencent.SetHandler([](const httplib::Request &request, httplib::Response &response) {
        const bool unadjusted = request.get_param_value("param").ends_with(",");
        response.set_content(RecordedAnswer(unadjusted ? "tencent-history-unadjusted.json" : "tencent-history-good.json"),
                             "application/json");
    });

    const TGatewayAnswer adjusted = fixture.Ask(QStringLiteral("510050.ss"), QStringLiteral("5"));
    const TGatewayAnswer unadjusted = fixture.Ask(QStringLiteral("510050.ss"), QStringLiteral("5"), QStringLiteral("none"));
    ASSERT_EQ(adjusted.Status, 200) << adjusted.Body.toStdString();
    ASSERT_EQ(unadjusted.Status, 200) << unadjusted.Body.toStdString();
    EXPECT_EQ(fixture.tencent.RequestCount(), 2u);
    // Both answered again from their own entries, each as it was.
    EXPECT_EQ(fixture.Ask(QStringLiteral("510050.ss"), QStringLiteral("5"), QStringLiteral("hfq")).Body, adjusted.Body);
    EXPECT_EQ(fixture.Ask(QStringLiteral("510050.ss"), QStringLiteral("5"), QStringLiteral("none")).Body, unadjusted.Body);
    EXPECT_EQ(fixture.tencent.RequestCount(), 2u);
    EXPECT_EQ(Json(unadjusted).value(QStringLiteral("adjustment")).toString(), QStringLiteral("none"));
    EXPECT_EQ(Json(adjusted).value(QStringLiteral("adjustment")).toString(), QStringLiteral("hfq"));
    EXPECT_DOUBLE_EQ(Json(unadjusted).value(QStringLiteral("closes")).toArray().last().toArray().at(1).toDouble(), 3.131);
    EXPECT_DOUBLE_EQ(Json(adjusted).value(QStringLiteral("closes")).toArray().last().toArray().at(1).toDouble(), 3.445);

    const TGatewayAnswer refused = fixture.Ask(QStringLiteral("510050.ss"), QStringLiteral("5"), QStringLiteral("qfq"));
    EXPECT_EQ(refused.Status, 400);
    EXPECT_EQ(fixture.tencent.RequestCount(), 2u);
}

TEST(HistoryJoinTest, shouldFetchARequestAskedTwiceAtOnceOnce) {
    HistoryLookupFixture fixture;
    fixture.eastmoney.SetHandler(EastmoneyAs(Upstream::Good));
    std::vector<int> statuses;
    QEventLoop loop;
    for (int i = 0; i < 2; ++i)
        fixture.lookup->Lookup(QStringLiteral("510050.ss"), QStringLiteral("251"), [&](const TGatewayAnswer &answer) {
            statuses.push_back(answer.Status);
            if (statuses.size() == 2)
                loop.quit();
        });
    QTimer::singleShot(20s, &loop, &QEventLoop::quit);
    loop.exec();

    EXPECT_EQ(statuses, (std::vector<int>{200, 200}));
    EXPECT_EQ(fixture.eastmoney.RequestCount(), 1u);
}

struct CloseRow {
    const char *name;
    const char *market;
    QDateTime moment;
    QDateTime next;
};

class NextMarketCloseTest : public ::testing::TestWithParam<CloseRow> {};

TEST_P(NextMarketCloseTest, shouldBeTheFirstWeekdayCloseAfterTheMoment) {
    EXPECT_EQ(NextMarketClose(QString::fromLatin1(GetParam().market), GetParam().moment), GetParam().next);
}

INSTANTIATE_TEST_SUITE_P(
    Markets, NextMarketCloseTest,
    ::testing::Values(CloseRow{"BeforeTheClose", "sh", Beijing(2026, 12, 16, 9, 30), Beijing(2026, 12, 16, 15, 0)},
                      CloseRow{"AtTheClose", "sz", Beijing(2026, 12, 16, 15, 0), Beijing(2026, 12, 17, 15, 0)},
                      CloseRow{"FridayEvening", "sh", Beijing(2026, 12, 18, 18, 0), Beijing(2026, 12, 21, 15, 0)},
                      CloseRow{"Saturday", "sh", Beijing(2026, 12, 19, 10, 0), Beijing(2026, 12, 21, 15, 0)},
                      CloseRow{"HongKongClosesAtFour", "hk", Beijing(2026, 12, 16, 15, 30),
                               Beijing(2026, 12, 16, 16, 0)}),
    [](const auto &info) { return std::string(info.param.name); });

// The listening side: the form reaches the lookup, anything else of it is refused there.
TEST(HistoryFormTest, shouldServeTheClosesAsJson) {
    HistoryLookupFixture fixture;
    fixture.eastmoney.SetHandler(EastmoneyAs(Upstream::Good));
    TQuoteGateway gateway({});
    TOptionLookup optionLookup(gateway, {});
    TGatewayServer server(gateway, optionLookup, 5s);
    server.ServeHistory(*fixture.lookup);
    QTcpServer probe; // a free port
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const int port = probe.serverPort();
    probe.close();
    ASSERT_TRUE(server.Start(QStringLiteral("127.0.0.1"), port));

    std::map<std::string, std::pair<int, std::string>> answers;
    QEventLoop loop;
    std::thread client([&] {
        httplib::Client http("127.0.0.1", port);
        for (const char *target : {"/history/daily?symbol=510050.ss&days=2", "/history/daily?symbol=510050.ss",
                                   "/history/daily?symbol=510050.ss&symbol=159915.sz&days=2"})
            if (const httplib::Result result = http.Get(target))
                answers[target] = {result->status, result->body};
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    QTimer::singleShot(10s, &loop, &QEventLoop::quit);
    loop.exec();
    client.join();

    EXPECT_EQ(answers["/history/daily?symbol=510050.ss&days=2"],
              std::pair(200, std::string(R"({"adjustment":"hfq","closes":[["2026-12-15",3.142],["2026-12-16",3.131]],)"
                                         R"("source":"eastmoney","symbol":"510050.ss"})")));
    EXPECT_EQ(answers["/history/daily?symbol=510050.ss"].first, 400);

    EXPECT_EQ(answers["/history/daily?symbol=510050.ss&symbol=159915.sz&days=2"].first, 400);
    EXPECT_EQ(fixture.eastmoney.RequestCount(), 1u);
}

// The form's adjust reaches the lookup.
TEST(HistoryFormTest, shouldPassTheAdjustmentAsked) {
    HistoryLookupFixture fixture;
    std::vector<std::string> asked; // Eastmoney's fqt of each request
    fixture.eastmoney.SetHandler([&asked, good = Recorded("eastmoney-history-good.json")](
                                     const httplib::Request &request, httplib::Response &response) {
        asked.push_back(request.get_param_value("fqt"));
        good(request, response);
    });
    TQuoteGateway gateway({});
    TOptionLookup optionLookup(gateway, {});
    TGatewayServer server(gateway, optionLookup, 5s);
    server.ServeHistory(*fixture.lookup);
    QTcpServer probe; // a free port
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const int port = probe.serverPort();
    probe.close();
    ASSERT_TRUE(server.Start(QStringLiteral("127.0.0.1"), port));

    std::map<std::string, int> statuses;
    QEventLoop loop;
    std::thread client([&] {
        httplib::Client http("127.0.0.1", port);
        for (const char *target : {"/history/daily?symbol=510050.ss&days=2&adjust=none",
                                   "/history/daily?symbol=510050.ss&days=2&adjust=hfq",
                                   "/history/daily?symbol=510050.ss&days=2&adjust=qfq"})
            if (const httplib::Result result = http.Get(target))
                statuses[target] = result->status;
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    QTimer::singleShot(10s, &loop, &QEventLoop::quit);
    loop.exec();
    client.join();

    EXPECT_EQ(statuses, (std::map<std::string, int>{{"/history/daily?symbol=510050.ss&days=2&adjust=hfq", 200},
                                                    {"/history/daily?symbol=510050.ss&days=2&adjust=none", 200},
                                                    {"/history/daily?symbol=510050.ss&days=2&adjust=qfq", 400}}));
    EXPECT_EQ(asked, (std::vector<std::string>{"0", "2"}));
}

} // namespace
