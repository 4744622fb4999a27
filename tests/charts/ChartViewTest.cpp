// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/ChartColors.h"
#include "charts/ChartView.h"
#include "charts/ChartWindow.h"
#include "common/DateText.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QDate ValuationDay(2026, 12, 1);
const TValuationInputs Model{ValuationDay, 0.018};
const QSize PictureSize(800, 500);

TStockInfo Option(bool call, double K, double W, const QDate &expiry = QDate(2026, 12, 23)) {
    TStockInfo stock;
    stock.QZCode = call ? QStringLiteral("10008123") : QStringLiteral("10008124");
    stock.QZName = call ? QStringLiteral("50ETF购12月2600") : QStringLiteral("50ETF沽12月2600");
    stock.GPCode = QStringLiteral("510050");
    stock.GPName = QStringLiteral("50ETF");
    stock.QZLX = call ? 0 : 1;
    stock.XQJG = K;
    stock.XQBL = 1;
    stock.ZXGPJG = 2.655;
    stock.ZXQZJG = W;
    stock.JGBDL = 0.2;
    stock.SFLX = 2;
    stock.XQRQ = ToDateTime(QDateTime(expiry, QTime(0, 0)));
    return stock;
}

// Pixels of `image` within a small distance of `color` in each channel (antialiased edges
// blend into the background).
int PixelsOf(const QImage &image, QRgb color) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (std::abs(qRed(pixel) - qRed(color)) < 40 && std::abs(qGreen(pixel) - qGreen(color)) < 40 &&
                std::abs(qBlue(pixel) - qBlue(color)) < 40)
                ++count;
        }
    return count;
}

void Save(const QImage &image, const char *name) {
    image.save(QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/%1").arg(QString::fromLatin1(name)));
}

// A call a year from exercise: its model value stands clear of its exercise value.
TValueChart YearCallChart() {
    return ValueChart(Option(true, 2.6, 0.2301, QDate(2027, 12, 1)), Model);
}

// GIVEN a call's value chart WHEN it is drawn offscreen THEN both curves and the market point show
// (far more pixels of each colour than its legend swatch holds).
TEST(ChartViewTest, theValueChartDrawsBothCurvesAndTheMarketPoint) {
    const std::unique_ptr<QWidget> view(NewValueChartView(YearCallChart()));
    ASSERT_EQ(view->objectName(), "chartView") << ChartModuleError().toStdString();

    const QImage image = RenderChartView(*view, PictureSize);
    Save(image, "value-chart.png");

    EXPECT_EQ(image.size(), PictureSize);
    EXPECT_GT(PixelsOf(image, TodayCurveColor), 800);
    EXPECT_GT(PixelsOf(image, ExerciseCurveColor), 400);
    EXPECT_GT(PixelsOf(image, MarketPointColor), 40);
}

// GIVEN a call's value chart WHEN it is drawn THEN each dotted marker (strike, today's price,
// break-even) is a line from the top of the plot to its foot, not a few faint dots.
TEST(ChartViewTest, theValueChartsMarkersShowOnTheDefaultTheme) {
    const std::unique_ptr<QWidget> view(NewValueChartView(YearCallChart()));
    const QImage image = RenderChartView(*view, PictureSize);
    Save(image, "value-chart-markers.png");
    for (const QRgb color : ValueMarkerColors)
        EXPECT_GT(PixelsOf(image, color), 200) << std::hex << color; // a 1-pixel dotted line has half its height
}

TEST(ChartViewTest, theReadoutGivesBothCurvesAtThePointer) {
    const std::unique_ptr<QWidget> view(NewValueChartView(YearCallChart()));
    RenderChartView(*view, PictureSize);
    auto *readout = view->findChild<QLabel *>(QStringLiteral("lblReadout"));
    ASSERT_NE(readout, nullptr);
    auto *area = qobject_cast<QAbstractScrollArea *>(view.get());
    ASSERT_NE(area, nullptr);
    QWidget *viewport = area->viewport();

    const QPointF middle(viewport->width() / 2.0, viewport->height() / 2.0);
    QMouseEvent move(QEvent::MouseMove, middle, viewport->mapToGlobal(middle), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);

    EXPECT_TRUE(readout->text().contains(QStringLiteral("估值日价值")) &&
                readout->text().contains(QStringLiteral("行权价值")))
        << readout->text().toStdString();
}

TEST(ChartViewTest, theSmileDrawsCallsAndPutsAndTheHistoricalLine) {
    TStockTable stocks;
    const TStockInfo rows[] = {Option(true, 2.5, 0.1702), Option(true, 2.6, 0.0822), Option(true, 2.7, 0.0301),
                               Option(true, 2.8, 0.0088), Option(false, 2.5, 0.0049), Option(false, 2.6, 0.0198),
                               Option(false, 2.7, 0.0710), Option(false, 2.8, 0.1500)};
    std::copy(std::begin(rows), std::end(rows), stocks.begin());
    const TSmileChart chart = SmileChart(stocks, 8, 0, Model, 0.18);
    ASSERT_EQ(chart.Reason, "");
    const std::unique_ptr<QWidget> view(NewSmileChartView(chart));

    const QImage image = RenderChartView(*view, PictureSize);
    Save(image, "smile-chart.png");

    EXPECT_GT(PixelsOf(image, CallSeriesColor), 400);
    EXPECT_GT(PixelsOf(image, PutSeriesColor), 400);
    EXPECT_GT(PixelsOf(image, HistoricalLineColor), 150);
}

TEST(ChartViewTest, aChartWithAReasonSaysItInsteadOfDrawing) {
    const std::unique_ptr<QWidget> view(NewValueChartView(ValueChart(Option(true, 2.6, 0), Model)));

    auto *label = qobject_cast<QLabel *>(view.get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->objectName(), "lblChartReason");
    EXPECT_EQ(label->text(), "价格有误：不计算期权模型");
}

// A row the model cannot value: its window says why, named after the row.
TEST(ChartViewTest, theWindowOfAChartWithAReasonNamesItsRow) {
    QWidget owner;
    QWidget *window = NewValueChartWindow(ValueChart(Option(true, 2.6, 0), Model), &owner);

    EXPECT_EQ(window->windowTitle(), "价值图 — 10008123 50ETF购12月2600  估值日期 2026-12-01");
    EXPECT_NE(window->findChild<QLabel *>(QStringLiteral("lblChartReason")), nullptr);
}

} // namespace
