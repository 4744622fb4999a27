// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliFixture.h"

#include "common/DateText.h"
#include "calc/WarrantValuation.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

namespace {

const QDate ValuationDay(2005, 8, 1);

// A list file of one call (S 4.95, W 0.712, K 4.5, A 1, sigma 29.36 %) and one put (S 4.95,
// W 0.05, K 4.5, A 0.5, sigma 50 %) exercised on `exercise`, and the rate 0.018.
class CliValuationTest : public CliFixture {
protected:
    QString WriteList(const QDate &exercise) {
        const QString path = m_dir.filePath(QStringLiteral("list.xml"));
        const QString date = exercise.toString(QStringLiteral("yyyy-M-d"));
        WriteFile(path, QStringLiteral(
                            "<?xml version=\"1.0\" encoding=\"gb2312\"?><r><StockInfo>"
                            "<PubInfo StockCount=\"2\" wfxll=\"0.018\"/>"
                            "<Stock1 QZName=\"购\" QZCode=\"1\" GPName=\"股\" GPCode=\"2\" QZLX=\"0\" "
                            "XQJG=\"4.5\" XQBL=\"1\" XQRQ=\"%1\" JGBDL=\"0.2936\" ZXGPJG=\"4.95\" "
                            "ZXQZJG=\"0.712\"/>"
                            "<Stock2 QZName=\"沽\" QZCode=\"3\" GPName=\"股\" GPCode=\"2\" QZLX=\"1\" "
                            "XQJG=\"4.5\" XQBL=\"0.5\" XQRQ=\"%1\" JGBDL=\"0.5\" ZXGPJG=\"4.95\" "
                            "ZXQZJG=\"0.05\"/></StockInfo></r>")
                            .arg(date));
        m_exercise = exercise;
        return path;
    }

    // The texts the window's pass gives the warrant of row `row` on `day`.
    TWarrantValuation Expected(int row, const QDate &day) const {
        TStockInfo stock;
        stock.QZLX = row == 1 ? 0 : 1;
        stock.ZXGPJG = 4.95;
        stock.ZXQZJG = row == 1 ? 0.712 : 0.05;
        stock.XQJG = 4.5;
        stock.XQBL = row == 1 ? 1 : 0.5;
        stock.JGBDL = row == 1 ? 0.2936 : 0.5;
        stock.XQRQ = ToDateTime(QDateTime(m_exercise, QTime(0, 0)));
        return ValueWarrant(stock, {day, 0.018});
    }

    QDate m_exercise;
};

TEST_F(CliValuationTest, shouldPrintTheModelsTextsInColumnsNineAndThirteen) {
    const QString path = WriteList(ValuationDay.addDays(300));
    const CliRun run = Cli({"grid", "--file", path, "--calc", "--valuation", "black-scholes",
                            "--date", "2005-08-01"});

    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(run.out.size(), 3);
    for (int row : {1, 2}) {
        const TWarrantValuation expected = Expected(row, ValuationDay);
        EXPECT_NE(expected.TimeValue(), "***");
        EXPECT_EQ(Fields(run.out[row]).value(9), expected.TimeValue()) << row;
        EXPECT_EQ(Fields(run.out[row]).value(13), expected.ImpliedVolatility()) << row;
    }
    EXPECT_TRUE(Fields(run.out[1]).value(13).endsWith(u'%'));
}

TEST_F(CliValuationTest, shouldShowStarsWithoutTheModelAndOtherwiseTheSameGrid) {
    const QString path = WriteList(ValuationDay.addDays(300));
    const CliRun off = Cli({"grid", "--file", path, "--calc"});
    const CliRun none = Cli({"grid", "--file", path, "--calc", "--valuation", "none"});
    const CliRun on = Cli({"grid", "--file", path, "--calc", "--valuation", "black-scholes",
                           "--date", "2005-08-01"});

    ASSERT_EQ(off.out.size(), 3);
    EXPECT_EQ(none.out, off.out);
    for (int row : {1, 2}) {
        QStringList fields = Fields(on.out.value(row));
        EXPECT_EQ(Fields(off.out[row]).value(9), "***");
        EXPECT_EQ(Fields(off.out[row]).value(13), "***");
        fields[9] = fields[13] = QStringLiteral("***");
        EXPECT_EQ(fields, Fields(off.out[row])) << "every other column stays as it was";
    }
}

TEST_F(CliValuationTest, shouldValueOnTomorrowByDefault) {
    // Exercised tomorrow: T is 0 on the default date; the day after, one day remains.
    const QDate today = QDate::currentDate();
    const CliRun expiring = Cli({"grid", "--file", WriteList(today.addDays(1)), "--calc",
                                 "--valuation", "black-scholes"});
    EXPECT_EQ(Fields(expiring.out.value(1)).value(9), "***");
    const CliRun oneDay = Cli({"grid", "--file", WriteList(today.addDays(2)), "--calc",
                               "--valuation", "black-scholes"});
    EXPECT_EQ(Fields(oneDay.out.value(1)).value(9), Expected(1, today.addDays(1)).TimeValue());
}

struct MisuseCase {
    const char *name;
    QStringList arguments;
};

class CliValuationMisuseTest : public CliValuationTest,
                               public ::testing::WithParamInterface<MisuseCase> {};

TEST_P(CliValuationMisuseTest, shouldFailWithAMessageAndPrintNothing) {
    const CliRun run = Cli(GetParam().arguments);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("velmora-cli: --"))) << run.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Usage, CliValuationMisuseTest,
    ::testing::Values(
        MisuseCase{"ValuationWithoutCalc", {"grid", "--valuation", "black-scholes"}},
        MisuseCase{"UnknownModel", {"grid", "--calc", "--valuation", "binomial"}},
        MisuseCase{"DateWithoutValuation", {"grid", "--calc", "--date", "2005-08-01"}},
        MisuseCase{"DateNotIso",
                   {"grid", "--calc", "--valuation", "black-scholes", "--date", "2005/8/1"}},
        MisuseCase{"NoSuchDay",
                   {"grid", "--calc", "--valuation", "black-scholes", "--date", "2005-02-30"}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

// A velmora-cli copied into a folder of its own has no option model beside it (none at all, or a
// file that is no module): asked for the model, it names the file it looked for and stops before
// reading the list.
struct TMissingModule {
    const char *name;
    QByteArray moduleBytes; // empty: no file at all
    const char *reason;
};

class CliMissingModuleTest : public CliValuationTest,
                             public ::testing::WithParamInterface<TMissingModule> {};

TEST_P(CliMissingModuleTest, shouldNameTheModulesFileAndExitWithOne) {
    const QString path = WriteList(ValuationDay.addDays(300));
    const QString cli = m_dir.filePath(QStringLiteral("alone/bin/velmora-cli"));
    const QString module = m_dir.filePath(QStringLiteral("alone/lib/velmora/modules/velmora-option-model.so"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(cli).path()));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_CLI), cli));
    if (!GetParam().moduleBytes.isEmpty()) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(module).path()));
        QFile file(module);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(GetParam().moduleBytes);
    }
    const CliRun run = Run(cli, {"grid", "--file", path, "--calc", "--valuation", "black-scholes",
                                 "--date", "2005-08-01"});

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("期权模型不可用："))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(module)) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(GetParam().reason))) << run.err.toStdString();
    // Without the model the grid is still there.
    EXPECT_EQ(Run(cli, {"grid", "--file", path, "--calc"}).exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Modules, CliMissingModuleTest,
    ::testing::Values(TMissingModule{"absent", {}, "找不到模块文件"},
                      TMissingModule{"notALibrary", "no ELF here\n", "无法加载模块"}),
    [](const auto &info) { return std::string(info.param.name); });
