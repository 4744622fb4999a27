// SPDX-License-Identifier: GPL-3.0-or-later
// The real executables end to end: velmora-cli refreshing against the default quote server
// starts the bundled gateway, whose [Gateway] settings point at fake upstream services on
// loopback, gets every price through it, and leaves no gateway behind.

#include "CliFixture.h"
#include "FakeUpstreams.h"
#include "GatewayProcesses.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

constexpr quint16 DefaultQuotePort = 8765;

class CliGatewayTest : public CliFixture {};

TEST_F(CliGatewayTest, shouldStartTheGatewayGetEveryPriceAndLeaveNoGatewayBehind) {
    if (LoopbackPortListens(DefaultQuotePort))
        GTEST_SKIP() << "something already listens at the default quote server 127.0.0.1:8765";
    ASSERT_EQ(ProcessesRunning(QStringLiteral(VELMORA_QUOTED)), 0);
    LoopbackQuoteServer tencent;
    tencent.SetHandler(TencentForEverySymbol());
    LoopbackQuoteServer sina; // second in order, never needed
    ASSERT_TRUE(QDir().mkpath(QFileInfo(SettingsFile()).path()));
    // No QuoteServer key: the default one, where nothing listens yet.
    WriteFile(SettingsFile(), QStringLiteral("[Gateway]\nSources=tencent,sina\nTencentUrl=%1\nSinaUrl=%2\n")
                                  .arg(tencent.Address(), sina.Address()));
    const QString list = m_dir.filePath(QStringLiteral("two.xml"));
    WriteFile(list, QStringLiteral("<?xml version=\"1.0\" encoding=\"gb2312\"?><configuration1><StockInfo>"
                                   "<PubInfo StockCount=\"2\" wfxll=\"0.018\"/>"
                                   "<Stock1 QZName=\"宝钢JTB1\" QZCode=\"580000\" GPName=\"Ｇ宝钢\" GPCode=\"600019\" "
                                   "QZLX=\"0\" XQJG=\"4.5\" ZXQZJG=\"9\" ZXGPJG=\"19\"/>"
                                   "<Stock2 QZName=\"五粮YGC1\" QZCode=\"030002\" GPName=\"Ｇ五粮液\" GPCode=\"002594\" "
                                   "QZLX=\"0\" XQJG=\"6.93\" ZXQZJG=\"9\" ZXGPJG=\"19\"/>"
                                   "</StockInfo></configuration1>"));

    const CliRun run = Cli({QStringLiteral("grid"), QStringLiteral("--refresh"), QStringLiteral("--file"), list});

    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(run.out.size(), 3) << run.err.toStdString();
    // Each price is its code / 10^5 at the fake Tencent: every one arrived on its own warrant.
    EXPECT_EQ(Fields(run.out[1]).mid(2, 2), (QStringList{"5.800", "6.000"})) << run.err.toStdString();
    EXPECT_EQ(Fields(run.out[2]).mid(2, 2), (QStringList{"0.300", "0.026"}));
    EXPECT_TRUE(ReadFile(list).contains(QStringLiteral("ZXGPJG=\"6.00019\""))) << ReadFile(list).toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("4 次请求全部成功"))) << run.err.toStdString();
    EXPECT_GE(tencent.RequestCount(), 1u);
    EXPECT_EQ(sina.RequestCount(), 0u);
    EXPECT_TRUE(NoProcessLeft(QStringLiteral(VELMORA_QUOTED)));
    EXPECT_FALSE(LoopbackPortListens(DefaultQuotePort));
}

struct UnstartableRow {
    const char *name;
    const char *gatewayGroup; // the settings file's [Gateway] lines
    const char *reason;       // the gateway's last line on standard error, without its name
};

class CliUnstartableGatewayTest : public CliFixture, public ::testing::WithParamInterface<UnstartableRow> {};

// A gateway that ends before it listens is named with its own reason instead of the refused
// connection, and its line still reaches the caller's standard error.
TEST_P(CliUnstartableGatewayTest, shouldSayWhyTheGatewayCannotStart) {
    if (LoopbackPortListens(DefaultQuotePort))
        GTEST_SKIP() << "something already listens at the default quote server 127.0.0.1:8765";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(SettingsFile()).path()));
    WriteFile(SettingsFile(), QStringLiteral("[Gateway]\n") + QString::fromUtf8(GetParam().gatewayGroup));
    const QString list = m_dir.filePath(QStringLiteral("one.xml"));
    WriteFile(list, QStringLiteral("<?xml version=\"1.0\" encoding=\"gb2312\"?><configuration1><StockInfo>"
                                   "<PubInfo StockCount=\"1\" wfxll=\"0.018\"/>"
                                   "<Stock1 QZName=\"宝钢JTB1\" QZCode=\"580000\" GPName=\"Ｇ宝钢\" GPCode=\"600019\" "
                                   "QZLX=\"0\" XQJG=\"4.5\" ZXQZJG=\"9\" ZXGPJG=\"19\"/>"
                                   "</StockInfo></configuration1>"));

    const CliRun run = Cli({QStringLiteral("grid"), QStringLiteral("--refresh"), QStringLiteral("--file"), list});

    const QString reason = QString::fromUtf8(GetParam().reason);
    EXPECT_TRUE(run.err.contains(QStringLiteral("velmora-quoted: ") + reason)) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("行情网关无法启动：") + reason)) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QStringLiteral("Connection refused"))) << run.err.toStdString();
    EXPECT_TRUE(NoProcessLeft(QStringLiteral(VELMORA_QUOTED)));
}

INSTANTIATE_TEST_SUITE_P(
    Gateways, CliUnstartableGatewayTest,
    ::testing::Values(UnstartableRow{"UnknownSource", "Sources=bogus\n",
                                     "unknown or repeated source: bogus (known: tencent,sina,eastmoney)"},
                      // An address of no interface here: it cannot be bound.
                      UnstartableRow{"AddressNotHere", "Listen=192.0.2.1\n", "cannot listen on 192.0.2.1 port 8765"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
