// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/module/PnlChartView.h"

#include "charts/ChartColors.h"
#include "charts/module/ChartAxes.h"
#include "charts/module/ReadoutChartView.h"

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

        AddCurve(*chart, QStringLiteral("盈亏为 0"), {QPointF(m_data.XAxis.Low, 0), QPointF(m_data.XAxis.High, 0)},
                 QPen(QColor(HistoricalLineColor), 1));
        AddCurve(*chart, QStringLiteral("首个到期日 %1").arg(m_data.FirstExpiry.toString(Qt::ISODate)), m_data.AtExpiry,
                 QPen(QColor(ExerciseCurveColor), 2.5, Qt::DashLine));
        AddCurve(*chart, QStringLiteral("估值日（模型）"), m_data.Today, QPen(QColor(TodayCurveColor), 2.5));
        // Today's price in the first marker colour, the break-evens in the last.
        for (qsizetype i = 0; i < m_data.Markers.size(); ++i)
            AddMarkerLine(*chart, m_data.Markers[i], m_data.YAxis,
                          QColor(ValueMarkerColors[i == 0 ? 1 : std::size(ValueMarkerColors) - 1]));
        AddPoint(*chart, QStringLiteral("当前盈亏 %1").arg(m_data.Current.y(), 0, 'f', 2), m_data.Current,
                 QColor(MarketPointColor));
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
