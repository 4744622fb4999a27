// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliFixture.h"

#include <gtest/gtest.h>

namespace {

using CliCbbcRowTest = CliFixture;

// Rows of Hong Kong's callable bull/bear contracts (SFLX 4), A = 1 / entitlement ratio: row 1
// the bull 58123 (S 560, K 500, entitlement ratio 100, W 0.740), row 2 the bear 64567 on the
// index (S 20400, K 21800, entitlement ratio 10000, W 0.148), row 3 a Hong Kong warrant beside them.
const auto CbbcList = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"gb2312\"?><configuration1><StockInfo>"
    "<PubInfo StockCount=\"3\" wfxll=\"0.03\"/>"
    "<Stock1 QZName=\"腾讯法兴六甲牛R\" QZCode=\"58123\" GPName=\"腾讯控股\" GPCode=\"00700\" "
    "QZLX=\"0\" XQJG=\"500\" XQBL=\"0.01\" XQRQ=\"2026-06-29\" JGBDL=\"0.3\" CBJ=\"0\" SFLX=\"4\" "
    "ZXGPJG=\"560\" ZXQZJG=\"0.74\"/>"
    "<Stock2 QZName=\"恒指瑞银五甲熊N\" QZCode=\"64567\" GPName=\"恒生指数\" GPCode=\"HSI\" "
    "QZLX=\"1\" XQJG=\"21800\" XQBL=\"0.0001\" XQRQ=\"2026-05-27\" JGBDL=\"0.3\" CBJ=\"0\" SFLX=\"4\" "
    "ZXGPJG=\"20400\" ZXQZJG=\"0.148\"/>"
    "<Stock3 QZName=\"腾讯摩通六甲购A\" QZCode=\"12345\" GPName=\"腾讯控股\" GPCode=\"00700\" "
    "QZLX=\"0\" XQJG=\"380\" XQBL=\"0.1\" XQRQ=\"2026-06-29\" JGBDL=\"0.3\" CBJ=\"0\" SFLX=\"3\" "
    "ZXGPJG=\"400\" ZXQZJG=\"2.5\"/>"
    "</StockInfo></configuration1>");

TEST_F(CliCbbcRowTest, shouldShowNoLimitsTheMeasuresPerContractAndNoOptionModel) {
    const QString path = m_dir.filePath(QStringLiteral("cbbc.xml"));
    WriteFile(path, CbbcList);

    for (const bool model : {false, true}) {
        QStringList arguments{QStringLiteral("grid"), QStringLiteral("--file"), path, QStringLiteral("--calc")};
        if (model)
            arguments << QStringLiteral("--valuation") << QStringLiteral("black-scholes") << QStringLiteral("--date")
                      << QStringLiteral("2026-01-15");
        const CliRun run = Cli(arguments);

        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        ASSERT_EQ(run.out.size(), 4);
        // Bull: intrinsic (560 - 500) / 100; leverage 560 / (0.74 x 100); premium (74 - 60) / 560.
        EXPECT_EQ(Fields(run.out[1]),
                  QString("1\t58123-腾讯法兴六甲牛R\t0.740\t560.000\t—\t—\t—\t500.000\t0.600\t***\t-0.140\t756.76%\t2.50%\t"
                          "***\t00700---腾讯控股\t牛熊证\t1")
                      .split(u'\t'))
            << "model " << model;
        // Bear: intrinsic (21800 - 20400) / 10000; premium (1480 - 1400) / 20400.
        EXPECT_EQ(Fields(run.out[2]).mid(4, 9),
                  QStringList({"—", "—", "—", "21800.000", "0.140", "***", "-0.008", "1378.38%", "0.39%"}));
        // The warrant beside them is valued by the model when it is on.
        EXPECT_EQ(Fields(run.out[3])[13] == QStringLiteral("***"), !model);
    }
}

} // namespace
