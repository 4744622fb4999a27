// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliFixture.h"

#include <gtest/gtest.h>

namespace {

using CliHongKongRowTest = CliFixture;

// Rows of the Hong Kong rule (SFLX 3): A is shares per warrant, 1 / the entitlement ratio.
// Row 1 is the worked call: S 400, K 380, entitlement ratio 10 (A 0.1), W 2.50; row 2 a put
// with entitlement ratio 100; row 3 the same warrant as row 1 quoted per share (A 1, W 25), so
// that the model's figures per warrant show as a tenth of row 3's; row 4 a mainland row in the
// same list, which keeps its formulas.
const auto HongKongList = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"gb2312\"?><configuration1><StockInfo>"
    "<PubInfo StockCount=\"4\" wfxll=\"0.03\"/>"
    "<Stock1 QZName=\"腾讯摩通六甲购A\" QZCode=\"12345\" GPName=\"腾讯控股\" GPCode=\"00700\" "
    "QZLX=\"0\" XQJG=\"380\" XQBL=\"0.1\" XQRQ=\"2026-06-29\" JGBDL=\"0.3\" CBJ=\"0\" SFLX=\"3\" "
    "ZXGPJG=\"400\" ZXQZJG=\"2.5\"/>"
    "<Stock2 QZName=\"腾讯摩通六甲沽B\" QZCode=\"23456\" GPName=\"腾讯控股\" GPCode=\"00700\" "
    "QZLX=\"1\" XQJG=\"420\" XQBL=\"0.01\" XQRQ=\"2026-06-29\" JGBDL=\"0.3\" CBJ=\"0\" SFLX=\"3\" "
    "ZXGPJG=\"400\" ZXQZJG=\"0.25\"/>"
    "<Stock3 QZName=\"每股报价\" QZCode=\"12345\" GPName=\"腾讯控股\" GPCode=\"00700\" "
    "QZLX=\"0\" XQJG=\"380\" XQBL=\"1\" XQRQ=\"2026-06-29\" JGBDL=\"0.3\" CBJ=\"0\" SFLX=\"3\" "
    "ZXGPJG=\"400\" ZXQZJG=\"25\"/>"
    "<Stock4 QZName=\"宝钢JTB1\" QZCode=\"580000\" GPName=\"宝钢股份\" GPCode=\"600019\" "
    "QZLX=\"0\" XQJG=\"4\" XQBL=\"0.5\" XQRQ=\"2026-06-29\" JGBDL=\"0.3\" CBJ=\"0\" SFLX=\"0\" "
    "ZXGPJG=\"4.5\" ZXQZJG=\"0.75\"/>"
    "</StockInfo></configuration1>");

TEST_F(CliHongKongRowTest, shouldShowNoLimitsAndTheMeasuresPerWarrant) {
    const QString path = m_dir.filePath(QStringLiteral("hk.xml"));
    WriteFile(path, HongKongList);

    const CliRun run = Cli({QStringLiteral("grid"), QStringLiteral("--file"), path, QStringLiteral("--calc")});

    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(run.out.size(), 5);
    EXPECT_EQ(Fields(run.out[1]),
              QString("1\t12345-腾讯摩通六甲购A\t2.500\t400.000\t—\t—\t—\t380.000\t2.000\t***\t-0.500\t1600.00%\t1.25%\t***\t"
                      "00700---腾讯控股\t港交所\t1")
                  .split(u'\t'));
    // Put: intrinsic 0.01 x (420 - 400) = 0.2; premium (0.25 / 0.01 - 20) / 400 = 1.25 %.
    EXPECT_EQ(Fields(run.out[2]).mid(4, 9),
              QStringList({"—", "—", "—", "420.000", "0.200", "***", "-0.050", "1600.00%", "1.25%"}));
    // Per share the same warrant reads as the mainland formulas do (A = 1).
    EXPECT_EQ(Fields(run.out[3]).mid(8, 5), QStringList({"20.000", "***", "-5.000", "1600.00%", "1.25%"}));
    // The Shanghai rule keeps its limits and the formulas that leave A out.
    EXPECT_EQ(Fields(run.out[4]).mid(4, 9),
              QStringList({"37.47%", "1.031", "0.469", "4.000", "0.500", "***", "-0.250", "1200.00%", "5.56%"}));
}

TEST_F(CliHongKongRowTest, shouldValueAWarrantPerWarrant) {
    const QString path = m_dir.filePath(QStringLiteral("hk.xml"));
    WriteFile(path, HongKongList);

    const CliRun run = Cli({QStringLiteral("grid"), QStringLiteral("--file"), path, QStringLiteral("--calc"),
                            QStringLiteral("--valuation"), QStringLiteral("black-scholes"), QStringLiteral("--date"),
                            QStringLiteral("2026-02-10")});

    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(run.out.size(), 5);
    const QStringList perWarrant = Fields(run.out[1]), perShare = Fields(run.out[3]);
    // The same implied volatility; the time value a tenth of the per-share one.
    EXPECT_NE(perWarrant[13], QStringLiteral("***"));
    EXPECT_EQ(perWarrant[13], perShare[13]);
    bool ok1 = false, ok2 = false;
    const double timeValue = perWarrant[9].toDouble(&ok1), timeValuePerShare = perShare[9].toDouble(&ok2);
    ASSERT_TRUE(ok1 && ok2) << perWarrant[9].toStdString() << " " << perShare[9].toStdString();
    EXPECT_NEAR(timeValue, timeValuePerShare / 10, 0.0011);
}

} // namespace
