// SPDX-License-Identifier: GPL-3.0-or-later
// velmora-cli positions: the table of the rows held, its options and its exit statuses.

#include "CliFixture.h"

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
