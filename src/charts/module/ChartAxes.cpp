// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/module/ChartAxes.h"

#include <QFont>
#include <QValueAxis>
#include <QXYSeries>

QChart *NewChart(const QString &title) {
    auto *chart = new QChart;
    chart->setTitle(title);
    QFont font = chart->titleFont();
    font.setBold(true);
    chart->setTitleFont(font);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

QValueAxis *AddAxis(QChart &chart, Qt::Alignment alignment, const QString &title, double low,
                    double high) {
    auto *axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setRange(low, high);
    axis->applyNiceNumbers();
    // Nice ticks need few digits: 0.025, 1.5, 2.6 rather than 1.5000.
    axis->setLabelFormat(QStringLiteral("%.4g"));
    chart.addAxis(axis, alignment);
    return axis;
}

QValueAxis *AddAxis(QChart &chart, Qt::Alignment alignment, const QString &title,
                    const TAxisBounds &bounds) {
    auto *axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setRange(bounds.Low, bounds.High);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(bounds.Tick);
    axis->setLabelFormat(QStringLiteral("%.4g"));
    chart.addAxis(axis, alignment);
    return axis;
}

void AddSeries(QChart &chart, QXYSeries *series, const QPen &pen) {
    series->setUseOpenGL(false);
    series->setPen(pen);
    chart.addSeries(series);
    for (QAbstractAxis *axis : chart.axes())
        series->attachAxis(axis);
}
