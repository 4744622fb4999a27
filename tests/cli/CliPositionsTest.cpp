// SPDX-License-Identifier: GPL-3.0-or-later
// velmora-cli positions: the table of the rows held, its options and its exit statuses.

#include "CliFixture.h"

#include "charts/ChartColors.h"

#include <QImage>

namespace {

using CliPositionsTest = CliFixture;

const QString Header = QStringLiteral(
    "代码\t名称\t数量\t成本价\t最新价\t市值\t浮动盈亏\t盈亏比例\t当日盈亏\tDelta(股)\tDelta(元/1%)\tGamma(股/1%)\t"
    "Vega(元/点)\tTheta(元/日)\t保证金\t备注");

TEST_F(CliPositionsTest, aListWithNothingHeldPrintsTheHeaderAndAnEmptyTotal) {
    const CliRun run = Cli({QStringLiteral("positions")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(run.out.size(), 2);
    EXPECT_EQ(run.out[0], Header);
    const QStringList total = Fields(run.out[1]);
    ASSERT_EQ(total.size(), 16);
    EXPECT_EQ(total[0], QStringLiteral("合计"));
    EXPECT_EQ(total[5], QStringLiteral("—")) << "no market value to sum";
    EXPECT_EQ(total[10], QString()) << "the model is off";
}

TEST_F(CliPositionsTest, theModelFillsTheSensitivityColumnsAndCsvIsTheWindowsExport) {
    const CliRun valued = Cli({QStringLiteral("positions"), QStringLiteral("--valuation"), QStringLiteral("black-scholes"),
                               QStringLiteral("--date"), QStringLiteral("2026-12-01")});
    ASSERT_EQ(valued.exitCode, 0) << valued.err.toStdString();
    EXPECT_EQ(Fields(valued.out.value(1)).value(10), QStringLiteral("—"));
    const CliRun csv = Cli({QStringLiteral("positions"), QStringLiteral("--format"), QStringLiteral("csv")});
    ASSERT_EQ(csv.exitCode, 0);
    EXPECT_TRUE(csv.outBytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(csv.outBytes.endsWith("\r\n"));
    EXPECT_TRUE(QString::fromUtf8(csv.outBytes.mid(3)).startsWith(QString(Header).replace(u'\t', u',') + u'\r'));
}

// A list file with holdings on 510050: row 1 a short call with its option bases (margin due), row
// 2 a long put without HYDW (the default 10,000), row 3 a call only watched, row 4 an adjusted
// contract without HYDW (its unit must be typed), row 5 an adjusted contract with HYDW 10,220.
const auto HoldingsList = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"gb2312\"?><configuration1><StockInfo>"
    "<PubInfo StockCount=\"5\" wfxll=\"0.018\"/>"
    "<Stock1 QZName=\"50ETF购6月3000\" QZCode=\"10009105\" GPName=\"上证50ETF\" GPCode=\"510050\" QZLX=\"0\" "
    "XQJG=\"3\" XQBL=\"1\" XQRQ=\"2030-06-26\" JGBDL=\"0.2\" CBJ=\"0.12\" SFLX=\"2\" ZXGPJG=\"2.951\" ZXQZJG=\"0.1\" "
    "HYQJSJ=\"0.11\" BDQSPJ=\"2.938\" CCSL=\"-3\" HYDW=\"10000\"/>"
    "<Stock2 QZName=\"50ETF沽6月2900\" QZCode=\"10009104\" GPName=\"上证50ETF\" GPCode=\"510050\" QZLX=\"1\" "
    "XQJG=\"2.9\" XQBL=\"1\" XQRQ=\"2030-06-26\" JGBDL=\"0.2\" CBJ=\"0.09\" SFLX=\"2\" ZXGPJG=\"2.951\" ZXQZJG=\"0.1\" "
    "HYQJSJ=\"0.095\" BDQSPJ=\"2.938\" CCSL=\"2\"/>"
    "<Stock3 QZName=\"50ETF购6月2800\" QZCode=\"10009103\" GPName=\"上证50ETF\" GPCode=\"510050\" QZLX=\"0\" "
    "XQJG=\"2.8\" XQBL=\"1\" XQRQ=\"2030-06-26\" JGBDL=\"0.2\" CBJ=\"0\" SFLX=\"2\" ZXGPJG=\"2.951\" ZXQZJG=\"0.2\"/>"
    "<Stock4 QZName=\"50ETF购6月2451A\" QZCode=\"10009199\" GPName=\"上证50ETF\" GPCode=\"510050\" QZLX=\"0\" "
    "XQJG=\"2.451\" XQBL=\"1\" XQRQ=\"2030-06-26\" JGBDL=\"0.2\" CBJ=\"0.5\" SFLX=\"2\" ZXGPJG=\"2.951\" ZXQZJG=\"0.52\" "
    "CCSL=\"1\"/>"
    "<Stock5 QZName=\"50ETF购6月2800A\" QZCode=\"10009198\" GPName=\"上证50ETF\" GPCode=\"510050\" QZLX=\"0\" "
    "XQJG=\"2.8\" XQBL=\"1\" XQRQ=\"2030-06-26\" JGBDL=\"0.2\" CBJ=\"0.2\" SFLX=\"2\" ZXGPJG=\"2.951\" ZXQZJG=\"0.25\" "
    "CCSL=\"1\" HYDW=\"10220\"/>"
    "</StockInfo></configuration1>");

TEST_F(CliPositionsTest, theListFilesQuantitiesAndUnitsMakeThePositions) {
    const QString path = m_dir.filePath(QStringLiteral("holdings.xml"));
    WriteFile(path, HoldingsList);

    const CliRun run = Cli({QStringLiteral("positions"), QStringLiteral("--file"), path});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(run.out.size(), 7);
    EXPECT_EQ(run.out[0], Header);
    // Short call: value 0.1 x -3 x 10000; gain (0.1 - 0.12) x -30000; day (0.1 - 0.11) x -30000;
    // margin [0.11 + max(12% x 2.938 - (3 - 2.938), 7% x 2.938)] x 10000 x 3.
    EXPECT_EQ(run.out[1], QStringLiteral("10009105\t50ETF购6月3000\t-3\t0.1200\t0.1000\t-3000.00\t+600.00\t+16.67%\t"
                                         "+300.00\t\t\t\t\t\t12016.80\t"));
    // Long put at the default unit: gain (0.1 - 0.09) x 20000, day (0.1 - 0.095) x 20000; no margin.
    EXPECT_EQ(run.out[2], QStringLiteral("10009104\t50ETF沽6月2900\t2\t0.0900\t0.1000\t2000.00\t+200.00\t+11.11%\t"
                                         "+100.00\t\t\t\t\t\t\t"));
    // The watched row 3 is left out; the adjusted contract without its unit has no figures.
    EXPECT_EQ(run.out[3], QStringLiteral("10009199\t50ETF购6月2451A\t1\t0.5000\t0.5200\t—\t—\t—\t—\t\t\t\t\t\t\t"
                                         "须填写合约单位"));
    // The adjusted contract with its unit typed: 0.25 x 10220; no previous settlement, no day gain.
    EXPECT_EQ(run.out[4], QStringLiteral("10009198\t50ETF购6月2800A\t1\t0.2000\t0.2500\t2555.00\t+511.00\t+25.00%\t—"
                                         "\t\t\t\t\t\t\t"));
    EXPECT_EQ(run.out[5], QStringLiteral("小计\t510050 上证50ETF\t\t\t\t1555.00*\t+1311.00*\t+17.61%*\t+400.00*"
                                         "\t\t\t\t\t\t12016.80\t"));
    EXPECT_EQ(Fields(run.out[6]).mid(0, 9),
              QStringList({"合计", "", "", "", "", "1555.00*", "+1311.00*", "+17.61%*", "+400.00*"}));

    const CliRun valued = Cli({QStringLiteral("positions"), QStringLiteral("--file"), path, QStringLiteral("--valuation"),
                               QStringLiteral("black-scholes"), QStringLiteral("--date"), QStringLiteral("2027-01-04")});
    ASSERT_EQ(valued.exitCode, 0) << valued.err.toStdString();
    ASSERT_EQ(valued.out.size(), 7);
    const QStringList shortCall = Fields(valued.out[1]), longPut = Fields(valued.out[2]);
    // Delta in shares, Gamma, Vega and Theta: a short call loses as the fund rises, on volatility,
    // and earns with time; a long put loses as the fund rises, gains on volatility, loses with time.
    EXPECT_TRUE(shortCall[9].startsWith(u'-') && !shortCall[11].isEmpty() && shortCall[11].startsWith(u'-') &&
                shortCall[12].startsWith(u'-') && !shortCall[13].startsWith(u'-'))
        << valued.out[1].toStdString();
    EXPECT_TRUE(longPut[9].startsWith(u'-') && !longPut[11].startsWith(u'-') && !longPut[12].startsWith(u'-') &&
                longPut[13].startsWith(u'-'))
        << valued.out[2].toStdString();
    EXPECT_EQ(Fields(valued.out[3]).mid(9, 5), QStringList(5, QStringLiteral("—")));
    EXPECT_EQ(Fields(valued.out[4])[9], QStringLiteral("7049")) << "N(d1) x 10220";
}

struct BadOptions {
    const char *name;
    QStringList arguments;
    const char *message;
};

void PrintTo(const BadOptions &b, std::ostream *os) { *os << b.name; }

class CliPositionsOptionsTest : public CliFixture, public testing::WithParamInterface<BadOptions> {};

TEST_P(CliPositionsOptionsTest, areRefusedWithStatusOne) {
    QStringList arguments{QStringLiteral("positions")};
    arguments << GetParam().arguments;
    const CliRun run = Cli(arguments);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_EQ(run.ErrLines(), QStringList{QString::fromUtf8(GetParam().message)});
}

INSTANTIATE_TEST_SUITE_P(
    Options, CliPositionsOptionsTest,
    testing::Values(
        BadOptions{"date without the model", {QStringLiteral("--date"), QStringLiteral("2026-12-01")},
                   "velmora-cli: --date needs --valuation black-scholes"},
        BadOptions{"bad date",
                   {QStringLiteral("--valuation"), QStringLiteral("black-scholes"), QStringLiteral("--date"),
                    QStringLiteral("2026-13-01")},
                   "velmora-cli: --date expects YYYY-MM-DD, not 2026-13-01"},
        BadOptions{"bad model", {QStringLiteral("--valuation"), QStringLiteral("binomial")},
                   "velmora-cli: --valuation takes black-scholes or none"},
        BadOptions{"bad format", {QStringLiteral("--format"), QStringLiteral("xml")},
                   "velmora-cli: --format must be tsv or csv, not \"xml\""},
        BadOptions{"an option of grid", {QStringLiteral("--calc")},
                   "velmora-cli: positions takes --file, --date, --valuation and --format"},
        BadOptions{"an operand", {QStringLiteral("510050")},
                   "velmora-cli: positions takes --file, --date, --valuation and --format"},
        BadOptions{"an option of chart", {QStringLiteral("--row"), QStringLiteral("1")},
                   "velmora-cli: --row, --out, --size and --smile belong to chart"}),
    [](const auto &info) {
        std::string name = info.param.name;
        for (char &c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST_F(CliPositionsTest, aPnlChartOfAnUnderlyingWithoutPositionsSaysSoAndWritesNothing) {
    const QString out = m_dir.filePath(QStringLiteral("pnl.png"));
    const CliRun run = Cli({QStringLiteral("chart"), QStringLiteral("--pnl"), QStringLiteral("--underlying"),
                            QStringLiteral("510050"), QStringLiteral("--out"), out});
    EXPECT_EQ(run.exitCode, 1);
    // Drawing may say first that it has no runtime folder.
    EXPECT_EQ(run.ErrLines().value(run.ErrLines().size() - 1), QStringLiteral("velmora-cli: 没有以 510050 为标的的持仓（持仓数量为 0）"));
    EXPECT_FALSE(QFile::exists(out));
}

TEST_F(CliPositionsTest, aPnlChartOfTheListFilesPositionsIsDrawnAsPngOnceEveryUnitIsKnown) {
    const QString path = m_dir.filePath(QStringLiteral("holdings.xml"));
    const QString out = m_dir.filePath(QStringLiteral("pnl.png"));
    const QStringList arguments{QStringLiteral("chart"), QStringLiteral("--pnl"), QStringLiteral("--file"), path,
                                QStringLiteral("--underlying"), QStringLiteral("510050"), QStringLiteral("--date"),
                                QStringLiteral("2027-01-04"), QStringLiteral("--out"), out, QStringLiteral("--size"),
                                QStringLiteral("640x400")};
    WriteFile(path, HoldingsList);
    const CliRun refused = Cli(arguments);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.ErrLines().value(refused.ErrLines().size() - 1),
              QStringLiteral("velmora-cli: 须填写合约单位：10009199 50ETF购6月2451A"));
    EXPECT_FALSE(QFile::exists(out));

    WriteFile(path, QString(HoldingsList).replace(QStringLiteral("ZXQZJG=\"0.52\" CCSL=\"1\""),
                                                  QStringLiteral("ZXQZJG=\"0.52\" CCSL=\"1\" HYDW=\"10220\"")));
    const CliRun run = Cli(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage image(out);
    ASSERT_EQ(image.size(), QSize(640, 400));
    int today = 0, exercise = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y) & 0xffffff;
            today += pixel == TodayCurveColor;
            exercise += pixel == ExerciseCurveColor;
        }
    EXPECT_GT(today, 300) << "the curve at the valuation date";
    EXPECT_GT(exercise, 300) << "the curve at exercise";
}

TEST_F(CliPositionsTest, pnlChartOptionsAreChecked) {
    const QString out = m_dir.filePath(QStringLiteral("pnl.png"));
    const auto lastError = [this](const QStringList &arguments) {
        const QStringList lines = Cli(arguments).ErrLines();
        return lines.value(lines.size() - 1);
    };
    EXPECT_EQ(lastError({QStringLiteral("chart"), QStringLiteral("--underlying"), QStringLiteral("510050"),
                         QStringLiteral("--out"), out}),
              QStringLiteral("velmora-cli: --underlying needs --pnl"));
    EXPECT_EQ(lastError({QStringLiteral("chart"), QStringLiteral("--pnl"), QStringLiteral("--out"), out}),
              QStringLiteral("velmora-cli: chart --pnl takes --underlying CODE (or --row N) and --out FILE.png"));
    EXPECT_EQ(lastError({QStringLiteral("grid"), QStringLiteral("--pnl")}),
              QStringLiteral("velmora-cli: --pnl and --underlying belong to chart"));
}

TEST_F(CliPositionsTest, anUnreadableListGivesStatusOne) {
    const QString path = m_dir.filePath(QStringLiteral("broken.xml"));
    WriteFile(path, QStringLiteral("<not a list"));
    const CliRun run = Cli({QStringLiteral("positions"), QStringLiteral("--file"), path});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_FALSE(run.err.isEmpty());
}

} // namespace
