// SPDX-License-Identifier: GPL-3.0-or-later
// velmora-cli volatility end to end: the real gateway, its daily histories from a fake Eastmoney
// and Tencent on loopback.

#include "CliFixture.h"
#include "FakeUpstreams.h"
#include "GatewayProcesses.h"
#include "calc/HistoricalVolatility.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// An Eastmoney daily history of Count closes alternating 10 and 10.5 on the days up to 2026-11-30.
std::string AlternatingHistory(const QString &code, int count) {
    QJsonArray klines;
    QDate day = QDate(2026, 11, 30).addDays(1 - count);
    for (int i = 0; i < count; ++i, day = day.addDays(1)) {
        const QString close = i % 2 == 0 ? QStringLiteral("10.00") : QStringLiteral("10.50");
        klines.append(QStringLiteral("%1,10.20,%2,10.60,9.90,120000").arg(day.toString(Qt::ISODate), close));
    }
    const QJsonObject data{{QStringLiteral("code"), code}, {QStringLiteral("klines"), klines}};
    return QJsonDocument(QJsonObject{{QStringLiteral("rc"), 0}, {QStringLiteral("data"), data}})
        .toJson(QJsonDocument::Compact)
        .toStdString();
}

class CliVolatilityTest : public CliFixture {
protected:
    void SetUp() override {
        CliFixture::SetUp();
        m_eastmoney.SetHandler([](const httplib::Request &request, httplib::Response &response) {
            const std::string secid = request.get_param_value("secid");
            const std::string body = secid == "0.000858"  ? AlternatingHistory(QStringLiteral("000858"), 61)
                                     : secid == "1.510050" ? AlternatingHistory(QStringLiteral("510050"), 5)
                                                           : RecordedAnswer("eastmoney-history-unknown.json");
            response.set_content(body, "application/json");
        });
        m_tencent.SetHandler([](const httplib::Request &, httplib::Response &response) {
            response.set_content(RecordedAnswer("tencent-history-unknown.json"), "application/json");
        });
        QTcpServer probe; // a free port
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        m_port = probe.serverPort();
        probe.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_dir.filePath(QStringLiteral("cache")));
        m_gateway.setProcessEnvironment(environment);
        m_gateway.start(QStringLiteral(VELMORA_QUOTED),
                        {QStringLiteral("--port"), QString::number(m_port), QStringLiteral("--eastmoney-history-url"),
                         m_eastmoney.Address(), QStringLiteral("--tencent-history-url"), m_tencent.Address()});
        ASSERT_TRUE(m_gateway.waitForStarted());
        for (int i = 0; i < 200 && !LoopbackPortListens(m_port); ++i)
            QThread::msleep(10);
        ASSERT_TRUE(LoopbackPortListens(m_port));
    }

    void TearDown() override {
        m_gateway.terminate();
        m_gateway.waitForFinished();
    }

    QString Server() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

    LoopbackQuoteServer m_eastmoney, m_tencent;
    QProcess m_gateway;
    quint16 m_port = 0;
};

TEST_F(CliVolatilityTest, shouldPrintEveryWindowAndSayWhichCodesHadNoHistory) {
    const CliRun run = Cli({QStringLiteral("volatility"), QStringLiteral("--quote-server"), Server(),
                            QStringLiteral("000858"), QStringLiteral("510050"), QStringLiteral("600999")});

    EXPECT_EQ(run.exitCode, 3);
    // Returns alternating +r and -r have a sample deviation of r * sqrt(n / (n - 1)).
    const double r = std::log(1.05);
    const QString twenty = VolatilityText(r * std::sqrt(20.0 / 19 * TradingDaysPerYear));
    const QString sixty = VolatilityText(r * std::sqrt(60.0 / 59 * TradingDaysPerYear));
    EXPECT_EQ(run.out, (QStringList{QStringLiteral("代码\t20日\t60日\t250日\t截至"),
                                    QStringLiteral("000858\t%1\t%2\t数据不足\t2026-11-30").arg(twenty, sixty),
                                    QStringLiteral("510050\t数据不足\t数据不足\t数据不足\t2026-11-30"),
                                    QStringLiteral("600999\t\t\t\t")}))
        << run.err.toStdString();
    EXPECT_EQ(twenty, QStringLiteral("78.03%"));
    ASSERT_EQ(run.ErrLines().size(), 1) << run.err.toStdString();
    EXPECT_TRUE(run.ErrLines()[0].startsWith(QStringLiteral("velmora-cli: 600999："))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("eastmoney 没有这个代码的日线"))) << run.err.toStdString();
}

TEST_F(CliVolatilityTest, shouldAnswerTheSameCodeFromTheGatewaysCacheUntilTheNextClose) {
    ASSERT_EQ(Cli({QStringLiteral("volatility"), QStringLiteral("--quote-server"), Server(), QStringLiteral("000858")})
                  .exitCode,
              0);
    const CliRun again =
        Cli({QStringLiteral("volatility"), QStringLiteral("--quote-server"), Server(), QStringLiteral("000858")});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.out.size(), 2);
    EXPECT_EQ(m_eastmoney.RequestCount(), 1u);
}

TEST_F(CliVolatilityTest, shouldRefuseTheGridsOptionsAndAMissingCode) {
    EXPECT_EQ(Cli({QStringLiteral("volatility")}).exitCode, 1);
    EXPECT_EQ(Cli({QStringLiteral("volatility"), QStringLiteral("--refresh"), QStringLiteral("000858")}).exitCode, 1);
    EXPECT_EQ(m_eastmoney.RequestCount(), 0u);
}

TEST_F(CliVolatilityTest, shouldExitWithThreeWhenTheServerIsClosed) {
    const CliRun run = Cli({QStringLiteral("volatility"), QStringLiteral("--quote-server"),
                            QStringLiteral("http://127.0.0.1:1"), QStringLiteral("000858")});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.out, (QStringList{QStringLiteral("代码\t20日\t60日\t250日\t截至"), QStringLiteral("000858\t\t\t\t")}));
    EXPECT_TRUE(run.err.contains(QStringLiteral("http://127.0.0.1:1"))) << run.err.toStdString();
}

} // namespace
