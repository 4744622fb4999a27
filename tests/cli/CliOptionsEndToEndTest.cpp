// SPDX-License-Identifier: GPL-3.0-or-later
// The real executables end to end: velmora-quoted started against a fake Sina service that
// answers from recorded option lines, and velmora-cli adding contracts through its terms and
// chain forms.

#include "CliFixture.h"
#include "FakeOptionUpstreams.h"
#include "GatewayProcesses.h"

#include <QTcpServer>
#include <QThread>

#include <gtest/gtest.h>

namespace {

class CliOptionsEndToEndTest : public CliFixture {
protected:
    void SetUp() override {
        CliFixture::SetUp();
        m_sina.SetHandler(SinaFromRecordedLines("sina-option-lines.txt"));
        QTcpServer probe; // a free port for the gateway
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        m_port = probe.serverPort();
        probe.close();
        m_gateway.start(QStringLiteral(VELMORA_QUOTED),
                        {QStringLiteral("--port"), QString::number(m_port), QStringLiteral("--sources"),
                         QStringLiteral("sina"), QStringLiteral("--sina-url"), m_sina.Address()});
        ASSERT_TRUE(m_gateway.waitForStarted());
        for (int i = 0; i < 100 && !LoopbackPortListens(m_port); ++i)
            QThread::msleep(50);
        ASSERT_TRUE(LoopbackPortListens(m_port));
        m_list = m_dir.filePath(QStringLiteral("list.xml"));
        WriteFile(m_list, QStringLiteral("<?xml version=\"1.0\" encoding=\"gb2312\"?><configuration1><StockInfo>"
                                         "<PubInfo StockCount=\"0\" wfxll=\"0.018\"/></StockInfo></configuration1>"));
    }
    void TearDown() override {
        m_gateway.terminate();
        m_gateway.waitForFinished();
    }

    CliRun Add(const QStringList &arguments) {
        return Cli(QStringList{QStringLiteral("add")} + arguments +
                   QStringList{QStringLiteral("--file"), m_list, QStringLiteral("--quote-server"),
                               QStringLiteral("http://127.0.0.1:%1").arg(m_port)});
    }
    QStringList Grid() {
        return Cli({QStringLiteral("grid"), QStringLiteral("--file"), m_list, QStringLiteral("--calc")}).out;
    }

    LoopbackQuoteServer m_sina;
    QProcess m_gateway;
    quint16 m_port = 0;
    QString m_list;
};

TEST_F(CliOptionsEndToEndTest, addFillsTheRowsFromTheGatewaysTerms) {
    const CliRun run = Add({QStringLiteral("10008123"), QStringLiteral("90005043"), QStringLiteral("10000001")});

    // 10000001 is unknown at Sina: named with the gateway's reason, the others added.
    EXPECT_EQ(run.exitCode, 3) << run.err.toStdString();
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("10000001：行情服务器 "))) << run.err.toStdString();
    const QStringList grid = Grid();
    ASSERT_EQ(grid.size(), 3) << run.err.toStdString();
    // 50ETF购12月2600: last 0.1301, fund 2.655; limits from the settlement 0.1234 and the fund's
    // previous close 2.641: 0.1234 + 0.2641, floored below.
    EXPECT_EQ(Fields(grid[1]).mid(1, 7),
              QStringList({"10008123-50ETF购12月2600", "0.1301", "2.6550", "214.02%", "0.3875", "0.0001", "2.6000"}));
    EXPECT_EQ(Fields(grid[1]).value(14), "510050---50ETF");
    EXPECT_EQ(Fields(grid[2]).value(14), "159915---创业板ETF");
    const QString file = ReadFile(m_list);
    EXPECT_TRUE(file.contains(QStringLiteral("XQRQ=\"2026-12-23\""))) << file.toStdString();
    EXPECT_TRUE(file.contains(QStringLiteral("HYQJSJ=\"0.1234\" BDQSPJ=\"2.641\""))) << file.toStdString();
}

TEST_F(CliOptionsEndToEndTest, aChainAddsCallsThenPutsByRisingStrike) {
    const CliRun run = Add({QStringLiteral("--chain"), QStringLiteral("510050"), QStringLiteral("--month"),
                            QStringLiteral("2612")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    QStringList codes;
    for (const QString &line : Grid().mid(1))
        codes << Fields(line).value(1).left(8);
    // The adjusted call 10008126 (2.451A) after the standard ones, in the chain form's order.
    EXPECT_EQ(codes, QStringList({"10008125", "10008123", "10008124", "10008126", "10008134", "10008133"}));
}

} // namespace
