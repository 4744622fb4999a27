// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/ChartWindow.h"

#include "charts/ChartModuleApi.h"
#include "charts/ChartView.h"

#include <QVBoxLayout>
#include <QWidget>

namespace {

QWidget *NewWindow(QWidget *view, const QString &name, const QString &title, QWidget *parent) {
    auto *window = new QWidget(parent, Qt::Window);
    window->setObjectName(name);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(title);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    window->resize(ChartWindowSize);
    return window;
}

QString Title(const QString &kind, const QString &chartTitle) {
    return chartTitle.isEmpty() ? kind : kind + QStringLiteral(" — ") + chartTitle;
}

} // namespace

QWidget *NewValueChartWindow(const TValueChart &chart, QWidget *parent) {
    return NewWindow(NewValueChartView(chart), QStringLiteral("frmValueChart"),
                      Title(QStringLiteral("价值图"), chart.Title), parent);
}

QWidget *NewPnlChartWindow(const TPnlChart &chart, QWidget *parent) {
    return NewWindow(NewPnlChartView(chart), QStringLiteral("frmPnlChart"), Title(QStringLiteral("盈亏图"), chart.Title),
                     parent);
}

QWidget *NewSmileChartWindow(const TSmileChart &chart, QWidget *parent) {
    return NewWindow(NewSmileChartView(chart), QStringLiteral("frmSmileChart"),
                      Title(QStringLiteral("波动率微笑"), chart.Title), parent);
}
