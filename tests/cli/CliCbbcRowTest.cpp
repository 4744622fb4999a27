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

// The same contracts with their call levels and categories from the list file, two more on 00700
// held (one within 2 % of its call level, one whose underlying has reached it), and a warrant with
// a stray call level, which its kind does not read.
const auto CallLevelList = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"gb2312\"?><configuration1><StockInfo>"
    "<PubInfo StockCount=\"5\" wfxll=\"0.03\"/>"
    "<Stock1 QZName=\"腾讯法兴六甲牛R\" QZCode=\"58123\" GPName=\"腾讯控股\" GPCode=\"00700\" "
    "QZLX=\"0\" XQJG=\"500\" XQBL=\"0.01\" XQRQ=\"2026-06-29\" JGBDL=\"0.3\" CBJ=\"0\" SFLX=\"4\" "
    "ZXGPJG=\"560\" ZXQZJG=\"0.74\" SHJ=\"510\" NRLB=\"R\"/>"
    "<Stock2 QZName=\"恒指瑞银五甲熊N\" QZCode=\"64567\" GPName=\"恒生指数\" GPCode=\"HSI\" "
    "QZLX=\"1\" XQJG=\"21800\" XQBL=\"0.0001\" XQRQ=\"2026-05-27\" JGBDL=\"0.3\" CBJ=\"0\" SFLX=\"4\" "
    "ZXGPJG=\"20400\" ZXQZJG=\"0.148\" SHJ=\"21800\" NRLB=\"N\"/>"
    "<Stock3 QZName=\"腾讯瑞银六乙牛N\" QZCode=\"58124\" GPName=\"腾讯控股\" GPCode=\"00700\" "
    "QZLX=\"0\" XQJG=\"550\" XQBL=\"0.01\" XQRQ=\"2030-06-28\" JGBDL=\"0.3\" CBJ=\"0.1\" SFLX=\"4\" "
    "ZXGPJG=\"560\" ZXQZJG=\"0.12\" SHJ=\"550\" NRLB=\"N\" CCSL=\"10000\"/>"
    "<Stock4 QZName=\"腾讯法兴六丙熊R\" QZCode=\"64568\" GPName=\"腾讯控股\" GPCode=\"00700\" "
    "QZLX=\"1\" XQJG=\"580\" XQBL=\"0.01\" XQRQ=\"2030-06-28\" JGBDL=\"0.3\" CBJ=\"0.3\" SFLX=\"4\" "
    "ZXGPJG=\"560\" ZXQZJG=\"0.25\" SHJ=\"560\" NRLB=\"R\" CCSL=\"10000\"/>"
    "<Stock5 QZName=\"腾讯摩通六甲购A\" QZCode=\"12345\" GPName=\"腾讯控股\" GPCode=\"00700\" "
    "QZLX=\"0\" XQJG=\"380\" XQBL=\"0.1\" XQRQ=\"2026-06-29\" JGBDL=\"0.3\" CBJ=\"0\" SFLX=\"3\" "
    "ZXGPJG=\"400\" ZXQZJG=\"2.5\" SHJ=\"390\" NRLB=\"N\"/>"
    "</StockInfo></configuration1>");

TEST_F(CliCbbcRowTest, theListFilesCallLevelsGiveTheDistanceAndTheCalledMark) {
    const QString path = m_dir.filePath(QStringLiteral("cbbc.xml"));
    WriteFile(path, CallLevelList);

    const CliRun run = Cli({QStringLiteral("grid"), QStringLiteral("--file"), path, QStringLiteral("--calc")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(run.out.size(), 6);
    EXPECT_EQ(Fields(run.out[0]).mid(16), QStringList({"PriceValid", "距收回价", "收回"}));
    const struct {
        const char *distance, *mark;
    } rows[] = {
        {"8.93%", ""},                      // bull R: (560 - 510) / 560
        {"6.86%", ""},                      // bear N: (21800 - 20400) / 20400
        {"1.79%", ""},                      // bull N: (560 - 550) / 560, within the warning
        {"0.00%", "已收回（强制收回事件）"}, // bear R: the underlying at its call level
        {"", ""},                           // the warrant: no call level of its kind
    };
    for (int row = 1; row <= 5; ++row)
        EXPECT_EQ(Fields(run.out[row]).mid(16),
                  QStringList({"1", QString::fromUtf8(rows[row - 1].distance), QString::fromUtf8(rows[row - 1].mark)}))
            << "row " << row;
    EXPECT_EQ(Fields(run.out[1]).mid(8, 5), QStringList({"0.600", "***", "-0.140", "756.76%", "2.50%"}))
        << "the measures as without a call level";

    // Held: the live bull N at its last price and its distance; the called bear R's worth is not
    // fixed yet, whatever its frozen last price says.
    const CliRun positions = Cli({QStringLiteral("positions"), QStringLiteral("--file"), path});
    ASSERT_EQ(positions.exitCode, 0) << positions.err.toStdString();
    ASSERT_EQ(positions.out.size(), 5);
    EXPECT_EQ(Fields(positions.out[1]),
              QString("58124\t腾讯瑞银六乙牛N\t10000\t0.100\t0.120\t1200.00\t+200.00\t+20.00%\t—\t\t\t\t\t\t\t距收回价 1.79%")
                  .split(u'\t'));
    EXPECT_EQ(Fields(positions.out[2]),
              QString("64568\t腾讯法兴六丙熊R\t10000\t0.300\t0.250\t—\t—\t—\t—\t\t\t\t\t\t\t"
                      "已收回（强制收回事件）：剩余价值待发行人厘定")
                  .split(u'\t'));
    EXPECT_EQ(Fields(positions.out[3]).mid(5, 2), QStringList({"1200.00*", "+200.00*"}));

    // With the model on, the contract gets no option's sensitivities.
    const CliRun valued = Cli({QStringLiteral("positions"), QStringLiteral("--file"), path, QStringLiteral("--valuation"),
                               QStringLiteral("black-scholes"), QStringLiteral("--date"), QStringLiteral("2027-01-04")});
    ASSERT_EQ(valued.exitCode, 0) << valued.err.toStdString();
    EXPECT_EQ(Fields(valued.out.value(1)).mid(9, 5), QStringList(5, QStringLiteral("—")));
}

TEST_F(CliCbbcRowTest, aPnlChartOfBullBearContractsIsRefusedForTheModelDoesNotValueThem) {
    const QString path = m_dir.filePath(QStringLiteral("cbbc.xml"));
    WriteFile(path, CallLevelList);
    const QString out = m_dir.filePath(QStringLiteral("pnl.png"));
    const CliRun run = Cli({QStringLiteral("chart"), QStringLiteral("--pnl"), QStringLiteral("--file"), path,
                            QStringLiteral("--underlying"), QStringLiteral("00700"), QStringLiteral("--out"), out});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.ErrLines().value(run.ErrLines().size() - 1),
              QStringLiteral("velmora-cli: 牛熊证不按期权模型估值：58124 腾讯瑞银六乙牛N"));
    EXPECT_FALSE(QFile::exists(out));
}

TEST_F(CliCbbcRowTest, aCalledCategoryNContractHeldIsWorthNothing) {
    const QString path = m_dir.filePath(QStringLiteral("cbbc.xml"));
    // The bull N's underlying falls to its call level of 550.
    WriteFile(path, QString(CallLevelList).replace(QStringLiteral("ZXGPJG=\"560\" ZXQZJG=\"0.12\""),
                                                    QStringLiteral("ZXGPJG=\"550\" ZXQZJG=\"0.12\"")));
    const CliRun positions = Cli({QStringLiteral("positions"), QStringLiteral("--file"), path});
    ASSERT_EQ(positions.exitCode, 0) << positions.err.toStdString();
    // Its last price stays; its value is 0 and the whole cost is lost.
    EXPECT_EQ(Fields(positions.out.value(1)),
              QString("58124\t腾讯瑞银六乙牛N\t10000\t0.100\t0.120\t0.00\t-1000.00\t-100.00%\t—\t\t\t\t\t\t\t"
                      "已收回（强制收回事件）：N类无剩余价值")
                  .split(u'\t'));
}

} // namespace
