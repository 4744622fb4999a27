// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartAxes.h"

#include <QFont>
#include <QChartView>
#include <QLabel>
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

void AddSeries(QChart &chart, QXYSeries *series, const QPen &pen) {
    series->setUseOpenGL(false);
    series->setPen(pen);
    chart.addSeries(series);
    for (QAbstractAxis *axis : chart.axes())
        series->attachAxis(axis);
}

QLabel *AddReadout(QChartView &view) {
    view.setMouseTracking(true);
    view.viewport()->setMouseTracking(true);
    auto *readout = new QLabel(view.viewport());
    readout->setObjectName(QStringLiteral("lblReadout"));
    readout->setAttribute(Qt::WA_TransparentForMouseEvents);
    QChart *chart = view.chart();
    const auto place = [&view, readout](const QRectF &plot) {
        readout->move(view.mapFromScene(plot.topLeft()) + QPoint(8, 6));
    };
    QObject::connect(chart, &QChart::plotAreaChanged, readout, place);
    place(chart->plotArea());
    return readout;
}
