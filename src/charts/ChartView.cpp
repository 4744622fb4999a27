// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/ChartView.h"

#include "charts/ChartModuleApi.h"
#include "calc/PrivateModule.h"

#include <QLabel>
#include <QWidget>

namespace {

// The module, loaded by the first chart of the process.
struct TLoadedCharts {
    TPrivateModule Module{PrivateModulePath(QString::fromLatin1(ChartModuleName))};
    TNewValueChartView Value = Module.Resolve<TNewValueChartView>(ValueChartSymbol);
    TNewSmileChartView Smile = Module.Resolve<TNewSmileChartView>(SmileChartSymbol);
    TNewPnlChartView Pnl = Module.Resolve<TNewPnlChartView>(PnlChartSymbol);
};

TLoadedCharts &LoadedCharts() {
    static TLoadedCharts charts;
    return charts;
}

QWidget *ReasonLabel(const QString &reason) {
    auto *label = new QLabel(reason);
    label->setObjectName(QStringLiteral("lblChartReason"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setMargin(24);
    return label;
}

template <typename Chart, typename Function>
QWidget *NewView(const Chart &chart, Function function) {
    if (!chart.Reason.isEmpty())
        return ReasonLabel(chart.Reason);
    if (!function)
        return ReasonLabel(QStringLiteral("图表模块不可用：%1").arg(ChartModuleError()));
    QWidget *view = function(chart);
    view->setObjectName(QStringLiteral("chartView"));
    return view;
}

} // namespace

QString ChartModuleError() {
    return LoadedCharts().Module.Error();
}

QWidget *NewValueChartView(const TValueChart &chart) {
    return NewView(chart, chart.Reason.isEmpty() ? LoadedCharts().Value : nullptr);
}

QWidget *NewSmileChartView(const TSmileChart &chart) {
    return NewView(chart, chart.Reason.isEmpty() ? LoadedCharts().Smile : nullptr);
}

QWidget *NewPnlChartView(const TPnlChart &chart) {
    return NewView(chart, chart.Reason.isEmpty() ? LoadedCharts().Pnl : nullptr);
}

QImage RenderChartView(QWidget &view, const QSize &size) {
    view.resize(size);
    return view.grab().toImage();
}
