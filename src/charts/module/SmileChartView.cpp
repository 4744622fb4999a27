// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/module/SmileChartView.h"

#include "charts/module/ChartAxes.h"
#include "charts/ChartColors.h"
#include "charts/module/ReadoutChartView.h"

#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

const QColor CallColor(CallSeriesColor);
const QColor PutColor(PutSeriesColor);
const QColor HistoricalColor(HistoricalLineColor);

// Volatility as the axis shows it: percent.
QList<QPointF> InPercent(const QList<QPointF> &points) {
    QList<QPointF> percent;
    for (const QPointF &point : points)
        percent.append({point.x(), point.y() * 100});
    return percent;
}

class TSmileChartView final : public TReadoutChartView {
public:
    explicit TSmileChartView(const TSmileChart &chart)
        : m_data(chart), m_calls(InPercent(chart.Calls)), m_puts(InPercent(chart.Puts)) {
        ShowChart(BuildChart());
    }

private:
    QChart *BuildChart() {
        // The title is rich text: the note goes on a line of its own.
        QChart *chart = NewChart(m_data.Note.isEmpty()
                                     ? m_data.Title.toHtmlEscaped()
                                     : m_data.Title.toHtmlEscaped() + QStringLiteral("<br>") +
                                           m_data.Note.toHtmlEscaped());
        QList<QPointF> all = m_calls + m_puts;
        double xLow = all.first().x(), xHigh = xLow, yLow = all.first().y(), yHigh = yLow;
        for (const QPointF &point : all) {
            xLow = std::min(xLow, point.x());
            xHigh = std::max(xHigh, point.x());
            yLow = std::min(yLow, point.y());
            yHigh = std::max(yHigh, point.y());
        }
        if (m_data.Historical) {
            yLow = std::min(yLow, *m_data.Historical * 100);
            yHigh = std::max(yHigh, *m_data.Historical * 100);
        }
        // A margin around the points, and room for a single strike.
        const double xPad = std::max((xHigh - xLow) * 0.08, std::fabs(xLow) * 0.02 + 1e-3);
        const double yPad = std::max((yHigh - yLow) * 0.15, 1.0);
        QValueAxis *x = AddAxis(*chart, Qt::AlignBottom, QStringLiteral("行权价"), xLow - xPad, xHigh + xPad);
        AddAxis(*chart, Qt::AlignLeft, QStringLiteral("隐含波动率（%）"), std::max(yLow - yPad, 0.0),
                yHigh + yPad);

        AddPoints(*chart, QStringLiteral("认购"), m_calls, CallColor);
        AddPoints(*chart, QStringLiteral("认沽"), m_puts, PutColor);
        if (m_data.Historical) {
            auto *line = new QLineSeries;
            line->setName(QStringLiteral("正股60日历史波动率 %1%").arg(*m_data.Historical * 100, 0, 'f', 2));
            line->append(x->min(), *m_data.Historical * 100);
            line->append(x->max(), *m_data.Historical * 100);
            AddSeries(*chart, line, QPen(HistoricalColor, 1.5, Qt::DashLine));
        }
        return chart;
    }

    static void AddPoints(QChart &chart, const QString &name, const QList<QPointF> &points,
                          const QColor &color) {
        auto *series = new QLineSeries;
        series->setName(name);
        series->replace(points);
        series->setPointsVisible(true);
        AddSeries(chart, series, QPen(color, 2.5));
        series->setColor(color);
    }

    // The contract nearest the pointer in strike, of either series.
    QString ReadoutAt(const QPointF &value) const override {
        QString text;
        double nearest = INFINITY;
        for (const auto &[name, points] : {std::pair{QStringLiteral("认购"), &m_calls},
                                           std::pair{QStringLiteral("认沽"), &m_puts}})
            for (const QPointF &point : *points)
                if (std::fabs(point.x() - value.x()) < nearest) {
                    nearest = std::fabs(point.x() - value.x());
                    text = QStringLiteral("%1 行权价 %2：隐含波动率 %3%")
                               .arg(name, QString::number(point.x(), 'f', m_data.PriceDecimals),
                                    QString::number(point.y(), 'f', 2));
                }
        return text;
    }

    const TSmileChart m_data;
    const QList<QPointF> m_calls; // in percent
    const QList<QPointF> m_puts;
};

} // namespace

QWidget *NewSmileChartWidget(const TSmileChart &chart) {
    return new TSmileChartView(chart);
}
