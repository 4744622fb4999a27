// SPDX-License-Identifier: GPL-3.0-or-later
// velmora-cli positions values an expired held contract at the underlying's unadjusted close on
// its exercise date, asked of the quote server once per underlying, and asks nothing for a list
// without one.

#include "CliFixture.h"
#include "LoopbackQuoteServer.h"

#include <QDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A list of one 50ETF call struck at 3.0 held twice (two rows on the same fund), exercised on
// `exercise`, the fund last at 2.9.
QString HeldCalls(const QString &exercise) {
    QString rows;
    for (int i = 1; i <= 2; ++i)
        rows += QStringLiteral("<Stock%1 QZName=\"50ETF购4月3000\" QZCode=\"1000912%1\" GPName=\"50ETF\" GPCode=\"510050\" "
                               "QZLX=\"0\" XQJG=\"3\" XQBL=\"1\" XQRQ=\"%2\" JGBDL=\"0.2\" CBJ=\"0.05\" SFLX=\"2\" "
                               "ZXGPJG=\"2.9\" ZXQZJG=\"0.0001\" CCSL=\"1\" HYDW=\"10000\"/>")
                    .arg(i)
                    .arg(exercise);
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"gb2312\"?><configuration1><StockInfo>"
                          "<PubInfo StockCount=\"2\" wfxll=\"0.018\"/>%1</StockInfo></configuration1>")
        .arg(rows);
}

class CliExerciseValueTest : public CliFixture {
protected:
    void SetUp() override {
        CliFixture::SetUp();
        m_path = m_dir.filePath(QStringLiteral("list.xml"));
        QDir().mkpath(m_dir.filePath(QStringLiteral("config/velmora")));
        QFile settings(SettingsFile());
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("[General]\nQuoteServer=" + m_server.Address().toUtf8() + "\n");
        settings.close();
        m_server.SetHandler([this](const httplib::Request &request, httplib::Response &response) {
            m_asked.push_back(request.path + "?" + request.get_param_value("symbol") + "&" +
                              request.get_param_value("adjust"));
            if (!m_historyUp) {
                response.status = 404;
                response.set_content(R"({"reason":"510050.ss：没有这个代码的日线"})", "application/json");
                return;
            }
            response.set_content(R"({"symbol":"510050.ss","source":"eastmoney","adjustment":"none","closes":)"
                                 R"([["2026-04-21",3.02],["2026-04-22",3.10],["2026-04-23",2.95]]})",
                                 "application/json");
        });
    }

    CliRun Positions() { return Cli({QStringLiteral("positions"), QStringLiteral("--file"), m_path}); }

    LoopbackQuoteServer m_server;
    std::vector<std::string> m_asked;
    bool m_historyUp = true;
    QString m_path;
};

TEST_F(CliExerciseValueTest, anExpiredRowIsWorthItsExerciseCloseAskedOncePerUnderlying) {
    WriteFile(m_path, HeldCalls(QStringLiteral("2026-4-22")));
    const CliRun run = Positions();
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Fields(run.out.value(1)).value(4), QStringLiteral("0.1000")) << run.out.join(u'\n').toStdString();
    EXPECT_EQ(Fields(run.out.value(1)).value(15), QStringLiteral("已到期：行权价值按行权日收盘价 3.1000"));
    EXPECT_EQ(m_asked, std::vector<std::string>{"/history/daily?510050.ss&none"});
}

TEST_F(CliExerciseValueTest, withoutTheHistoryTheLastPriceIsUsedAndTheReasonGiven) {
    m_historyUp = false;
    WriteFile(m_path, HeldCalls(QStringLiteral("2026-4-22")));
    const CliRun run = Positions();
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Fields(run.out.value(1)).value(15), QStringLiteral("已到期：行权价值按最新价 2.9000（无行权日收盘价）"));
    EXPECT_EQ(run.ErrLines(), QStringList{QStringLiteral("velmora-cli: 无行权日收盘价：510050.ss：没有这个代码的日线")});
}

TEST_F(CliExerciseValueTest, aListWithoutExpiredRowsAsksNothing) {
    WriteFile(m_path, HeldCalls(QDate::currentDate().addDays(30).toString(QStringLiteral("yyyy-M-d"))));
    const CliRun run = Positions();
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(m_asked.empty());
}

} // namespace
