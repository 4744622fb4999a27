// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/module/ReadoutChartView.h"

#include "charts/ChartModuleApi.h"

#include <QLabel>
#include <QMouseEvent>

#include <memory>

void TReadoutChartView::ShowChart(QChart *chart) {
    setRenderHint(QPainter::Antialiasing);
    resize(ChartWindowSize); // the chart is laid out at the size its window gives the view
    // The view lets go of the chart it made for itself without deleting it.
    const std::unique_ptr<QChart> made(this->chart());
    setChart(chart);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    m_readout = new QLabel(viewport());
    m_readout->setObjectName(QStringLiteral("lblReadout"));
    m_readout->setAttribute(Qt::WA_TransparentForMouseEvents);
    const auto place = [this](const QRectF &plot) {
        m_readout->move(mapFromScene(plot.topLeft()) + QPoint(8, 6));
    };
    connect(chart, &QChart::plotAreaChanged, m_readout, place);
    place(chart->plotArea());
}

void TReadoutChartView::mouseMoveEvent(QMouseEvent *event) {
    m_readout->setText(chart()->plotArea().contains(event->position())
                           ? ReadoutAt(chart()->mapToValue(event->position()))
                           : QString());
    m_readout->adjustSize();
    QChartView::mouseMoveEvent(event);
}

void TReadoutChartView::leaveEvent(QEvent *event) {
    m_readout->clear();
    QChartView::leaveEvent(event);
}
