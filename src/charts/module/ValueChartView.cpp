// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/module/ValueChartView.h"

#include "charts/module/ChartAxes.h"
#include "charts/ChartColors.h"
#include "charts/module/ReadoutChartView.h"

#include <iterator>

namespace {

const QColor TodayColor(TodayCurveColor);
const QColor ExerciseColor(ExerciseCurveColor);
const QColor MarketColor(MarketPointColor);

class TValueChartView final : public TReadoutChartView {
public:
    explicit TValueChartView(const TValueChart &chart) : m_data(chart) { ShowChart(BuildChart()); }

private:
    QChart *BuildChart() {
        QChart *chart = NewChart(m_data.Title);
        AddAxis(*chart, Qt::AlignBottom, QStringLiteral("正股价格"), m_data.XAxis);
        AddAxis(*chart, Qt::AlignLeft, QStringLiteral("每份价值"), m_data.YAxis);

        // The model's curve over the exercise value, which it meets far from the strike.
        AddCurve(*chart, QStringLiteral("行权价值（到期）"), m_data.Exercise, QPen(ExerciseColor, 2.5, Qt::DashLine));
        AddCurve(*chart, QStringLiteral("估值日价值（模型）"), m_data.Today, QPen(TodayColor, 2.5));
        for (qsizetype i = 0; i < m_data.Markers.size(); ++i)
            AddMarkerLine(*chart, m_data.Markers[i], m_data.YAxis,
                          QColor(ValueMarkerColors[i % std::size(ValueMarkerColors)]));
        AddPoint(*chart, QStringLiteral("市场价格 %1").arg(m_data.Market.y(), 0, 'f', m_data.PriceDecimals),
                 m_data.Market, MarketColor);
        return chart;
    }

    QString ReadoutAt(const QPointF &value) const override {
        const std::optional<double> today = CurveValueAt(m_data.Today, value.x());
        const std::optional<double> exercise = CurveValueAt(m_data.Exercise, value.x());
        if (!today || !exercise)
            return {};
        return QStringLiteral("正股 %1：估值日价值 %2，行权价值 %3")
            .arg(Number(value.x()), Number(*today), Number(*exercise));
    }

    QString Number(double value) const { return QString::number(value, 'f', m_data.PriceDecimals); }

    const TValueChart m_data;
};

} // namespace

QWidget *NewValueChartWidget(const TValueChart &chart) {
    return new TValueChartView(chart);
}
