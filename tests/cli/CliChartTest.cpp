// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliFixture.h"

#include "charts/ChartColors.h"

#include <QDate>
#include <QFileInfo>
#include <QImage>

namespace {

// A list of 50ETF's December calls and puts at 2.6 and 2.7, and one put without a price, rate
// 0.018; valued on 2026-12-01.
class CliChartTest : public CliFixture {
protected:
    void SetUp() override {
        CliFixture::SetUp();
        m_list = m_dir.filePath(QStringLiteral("list.xml"));
        QString stocks;
        const struct {
            const char *code, *name;
            int type;
            const char *strike, *price;
        } rows[] = {{"10008123", "50ETF购12月2600", 0, "2.6", "0.0822"},
                    {"10008124", "50ETF购12月2700", 0, "2.7", "0.0301"},
                    {"10008125", "50ETF沽12月2600", 1, "2.6", "0.0198"},
                    {"10008126", "50ETF沽12月2700", 1, "2.7", "0.071"},
                    {"10008127", "50ETF沽12月2800", 1, "2.8", "0"}};
        int n = 0;
        for (const auto &row : rows)
            stocks += QStringLiteral("<Stock%1 QZName=\"%2\" QZCode=\"%3\" GPName=\"50ETF\" GPCode=\"510050\" "
                                     "QZLX=\"%4\" XQJG=\"%5\" XQBL=\"1\" XQRQ=\"2026-12-23\" JGBDL=\"0.2\" "
                                     "ZXGPJG=\"2.655\" ZXQZJG=\"%6\" SFLX=\"2\"/>")
                          .arg(++n)
                          .arg(QString::fromUtf8(row.name), QString::fromLatin1(row.code))
                          .arg(row.type)
                          .arg(QString::fromLatin1(row.strike), QString::fromLatin1(row.price));
        WriteFile(m_list, QStringLiteral("<?xml version=\"1.0\" encoding=\"gb2312\"?><r><StockInfo>"
                                         "<PubInfo StockCount=\"5\" wfxll=\"0.018\"/>%1</StockInfo></r>")
                              .arg(stocks));
    }

    CliRun Chart(QStringList extra, const QString &date = QStringLiteral("2026-12-01")) {
        return Cli(QStringList{"chart", "--file", m_list, "--date", date} + extra);
    }

    QString Out(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    static int PixelsOf(const QImage &image, QRgb color) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                count += std::abs(qRed(pixel) - qRed(color)) < 40 && std::abs(qGreen(pixel) - qGreen(color)) < 40 &&
                         std::abs(qBlue(pixel) - qBlue(color)) < 40;
            }
        return count;
    }

    QString m_list;
};

TEST_F(CliChartTest, drawsTheValueChartOfARowAsPngWithoutADisplay) {
    // No display and no platform named: chart takes the offscreen one.
    qunsetenv("QT_QPA_PLATFORM");
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    // Valued half a year before exercise, so that the model's curve stands clear of the exercise value.
    const CliRun run = Chart({"--row", "1", "--out", Out("value.png"), "--size", "640x400"}, "2026-06-01");
    qputenv("QT_QPA_PLATFORM", "offscreen");

    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage image(Out("value.png"));
    EXPECT_EQ(image.size(), QSize(640, 400));
    EXPECT_GT(PixelsOf(image, TodayCurveColor), 600);
    EXPECT_GT(PixelsOf(image, ExerciseCurveColor), 300);
}

TEST_F(CliChartTest, drawsTheSmileOfTheRowsFundAndExpiry) {
    const CliRun run = Chart({"--smile", "--row", "3", "--out", Out("smile.png")});

    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage image(Out("smile.png"));
    EXPECT_EQ(image.size(), QSize(800, 500));
    EXPECT_GT(PixelsOf(image, CallSeriesColor), 150);
    EXPECT_GT(PixelsOf(image, PutSeriesColor), 150);
}

struct FailureRow {
    const char *name;
    QStringList arguments;
    const char *error;
};

TEST_F(CliChartTest, failsWithTheReasonAndWritesNoFile) {
    const FailureRow rows[] = {
        {"no price", {"--row", "5"}, "velmora-cli: 价格有误：不计算期权模型"},
        {"row beyond the list", {"--row", "6"}, "velmora-cli: --row 6 is not in the list (rows 1 to 5)"},
        {"no row", {"--row", "0"}, "velmora-cli: chart takes --row N (1 or more) and --out FILE.png"},
        {"bad size", {"--row", "1", "--size", "big"},
         "velmora-cli: --size expects WIDTHxHEIGHT in pixels (e.g. 800x500), not big"},
        {"a grid option", {"--row", "1", "--calc"},
         "velmora-cli: chart takes --file, --smile, --row, --out, --size and --date"},
    };
    for (const FailureRow &row : rows) {
        const QString out = Out("failed.png");
        const CliRun run = Chart(row.arguments + QStringList{"--out", out});
        EXPECT_EQ(run.exitCode, 1) << row.name;
        // The last line: the platform may warn before it (XDG_RUNTIME_DIR not set).
        EXPECT_EQ(run.ErrLines().value(run.ErrLines().size() - 1), QString::fromUtf8(row.error)) << row.name;
        EXPECT_FALSE(QFileInfo::exists(out)) << row.name;
    }
}

TEST_F(CliChartTest, theOtherCommandsNeedNoDisplay) {
    // A platform that needs a display, and none: only a command that made a QApplication fails.
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("DISPLAY");
    const CliRun grid = Cli({"grid", "--file", m_list});
    const CliRun misplaced = Cli({"grid", "--file", m_list, "--row", "1"});
    qputenv("QT_QPA_PLATFORM", "offscreen");

    EXPECT_EQ(grid.exitCode, 0) << grid.err.toStdString();
    EXPECT_EQ(grid.out.size(), 6);
    EXPECT_EQ(misplaced.exitCode, 1);
    EXPECT_EQ(misplaced.err, "velmora-cli: --row, --out, --size and --smile belong to chart\n");
}

} // namespace
