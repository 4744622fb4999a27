// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/module/PnlChartView.h"

#include "charts/ChartColors.h"
#include "charts/module/ChartAxes.h"
#include "charts/module/ReadoutChartView.h"

#include <QLineSeries>
#include <QScatterSeries>

#include <iterator>

namespace {

class TPnlChartView final : public TReadoutChartView {
public:
    explicit TPnlChartView(const TPnlChart &chart) : m_data(chart) { ShowChart(BuildChart()); }

private:
    QChart *BuildChart() {
        QChart *chart = NewChart(m_data.Title);
        AddAxis(*chart, Qt::AlignBottom, QStringLiteral("标的价格"), m_data.XAxis);
        AddAxis(*chart, Qt::AlignLeft, QStringLiteral("盈亏（元）"), m_data.YAxis);

        auto *zero = new QLineSeries;
        zero->setName(QStringLiteral("盈亏为 0"));
        zero->append(m_data.XAxis.Low, 0);
        zero->append(m_data.XAxis.High, 0);
        AddSeries(*chart, zero, QPen(QColor(HistoricalLineColor), 1));
        auto *expiry = new QLineSeries;
        expiry->setName(QStringLiteral("首个到期日 %1").arg(m_data.FirstExpiry.toString(Qt::ISODate)));
        expiry->replace(m_data.AtExpiry);
        AddSeries(*chart, expiry, QPen(QColor(ExerciseCurveColor), 2.5, Qt::DashLine));
        auto *today = new QLineSeries;
        today->setName(QStringLiteral("估值日（模型）"));
        today->replace(m_data.Today);
        AddSeries(*chart, today, QPen(QColor(TodayCurveColor), 2.5));

        for (qsizetype i = 0; i < m_data.Markers.size(); ++i) {
            const TChartMarker &marker = m_data.Markers[i];
            auto *line = new QLineSeries;
            line->setName(marker.Label);
            line->append(marker.X, m_data.YAxis.Low);
            line->append(marker.X, m_data.YAxis.High);
            // Today's price in the first marker colour, the break-evens in the last.
            const QRgb colour = ValueMarkerColors[i == 0 ? 1 : std::size(ValueMarkerColors) - 1];
            AddSeries(*chart, line, QPen(QColor(colour), 2, Qt::DotLine));
        }

        auto *current = new QScatterSeries;
        current->setName(QStringLiteral("当前盈亏 %1").arg(m_data.Current.y(), 0, 'f', 2));
        current->append(m_data.Current);
        current->setMarkerSize(10);
        current->setColor(QColor(MarketPointColor));
        current->setBorderColor(QColor(MarketPointColor));
        AddSeries(*chart, current, QPen(QColor(MarketPointColor)));
        return chart;
    }

    QString ReadoutAt(const QPointF &value) const override {
        const std::optional<double> today = CurveValueAt(m_data.Today, value.x());
        const std::optional<double> expiry = CurveValueAt(m_data.AtExpiry, value.x());
        if (!today || !expiry)
            return {};
        return QStringLiteral("标的 %1：估值日盈亏 %2，到期盈亏 %3")
            .arg(QString::number(value.x(), 'f', m_data.PriceDecimals), QString::number(*today, 'f', 2),
                 QString::number(*expiry, 'f', 2));
    }

    const TPnlChart m_data;
};

} // namespace

QWidget *NewPnlChartWidget(const TPnlChart &chart) {
    return new TPnlChartView(chart);
}
