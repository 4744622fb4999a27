// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChartView>
#include <QString>

class QLabel;

// A chart view that reads its chart at the pointer: a label (object name lblReadout) over the
// top-left corner of the plot, following it when the plot moves, that says ReadoutAt of the
// point under the pointer while the pointer is over the plot and is empty otherwise.
class TReadoutChartView : public QChartView {
protected:
    // Shows `chart` (this view owns it) instead of the empty one the view began with, and puts
    // the readout over its plot.
    void ShowChart(QChart *chart);
    // What the readout says at `value`, a point in the chart's axes; empty for nothing.
    virtual QString ReadoutAt(const QPointF &value) const = 0;

    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QLabel *m_readout = nullptr;
};
