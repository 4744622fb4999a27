// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliFixture.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using CliOptionRowTest = CliFixture;

// An ETF option row (SFLX 2) with its bases: the limits come from the previous settlement
// 0.31 and the fund's previous close 2.69, the prices show four decimals, the rule "ETF期权".
const auto OptionList = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"gb2312\"?><configuration1><StockInfo>"
    "<PubInfo StockCount=\"2\" wfxll=\"0.018\"/>"
    "<Stock1 QZName=\"50ETF购12月2500\" QZCode=\"10008123\" GPName=\"50ETF\" GPCode=\"510050\" "
    "QZLX=\"0\" XQJG=\"2.5\" XQBL=\"1\" XQRQ=\"2026-12-23\" JGBDL=\"0.2\" CBJ=\"0\" SFLX=\"2\" "
    "ZXGPJG=\"2.72\" ZXQZJG=\"0.34\" HYQJSJ=\"0.31\" BDQSPJ=\"2.69\"/>"
    "<Stock2 QZName=\"创业板购12月2000\" QZCode=\"90005043\" GPName=\"创业板ETF\" GPCode=\"159915\" "
    "QZLX=\"0\" XQJG=\"2\" XQBL=\"1\" XQRQ=\"2026-12-23\" JGBDL=\"0.2\" CBJ=\"0\" SFLX=\"2\" "
    "ZXGPJG=\"2.1\" ZXQZJG=\"0.2\" HYQJSJ=\"0.2\" BDQSPJ=\"2.1\"/>"
    "</StockInfo></configuration1>");

TEST_F(CliOptionRowTest, shouldCalculateAnOptionRowWithItsRuleAndTheSettingsParameter) {
    const QString path = m_dir.filePath(QStringLiteral("options.xml"));
    WriteFile(path, OptionList);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(SettingsFile()).path()));
    WriteFile(SettingsFile(), QStringLiteral("[OptionLimits]\n159915=0.2\n"));

    const CliRun run = Cli({QStringLiteral("grid"), QStringLiteral("--file"), path, QStringLiteral("--calc")});

    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(run.out.size(), 3);
    EXPECT_EQ(Fields(run.out[1]),
              QString("1\t10008123-50ETF购12月2500\t0.3400\t2.7200\t86.77%\t0.5790\t0.0410\t2.5000\t"
                      "0.2200\t***\t-0.1200\t800.00%\t4.41%\t***\t510050---50ETF\tETF期权\t1")
                  .split(u'\t'));
    // p 20 % for 159915 from the settings: 0.2 + min(2 x 2.1 - 2, 2.1) x 0.2 = 0.62.
    EXPECT_EQ(Fields(run.out[2]).mid(4, 3), QStringList({"210.00%", "0.6200", "0.0001"}));
}

} // namespace
