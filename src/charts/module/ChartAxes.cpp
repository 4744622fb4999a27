// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/module/ChartAxes.h"

#include <QFont>
#include <QLineSeries>
#include <QScatterSeries>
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
    // Fixed decimals: "%g" writes 10000 as "1e+04" and 2 beside 2.5 without its decimal.
    axis->setLabelFormat(QStringLiteral("%.%1f").arg(bounds.Decimals));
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

void AddCurve(QChart &chart, const QString &name, const QList<QPointF> &points, const QPen &pen) {
    auto *curve = new QLineSeries;
    curve->setName(name);
    curve->replace(points);
    AddSeries(chart, curve, pen);
}

void AddMarkerLine(QChart &chart, const TChartMarker &marker, const TAxisBounds &yAxis, const QColor &colour) {
    AddCurve(chart, marker.Label, {QPointF(marker.X, yAxis.Low), QPointF(marker.X, yAxis.High)},
             QPen(colour, 2, Qt::DotLine));
}

void AddPoint(QChart &chart, const QString &name, const QPointF &point, const QColor &colour) {
    auto *dot = new QScatterSeries;
    dot->setName(name);
    dot->append(point);
    dot->setMarkerSize(10);
    dot->setColor(colour);
    dot->setBorderColor(colour);
    AddSeries(chart, dot, QPen(colour));
}
