// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/PnlChart.h"
#include "calc/SmileChart.h"
#include "calc/ValueChart.h"

#include <QImage>
#include <QSize>
#include <QString>

class QWidget;

// Velmora's one interface to its charts. The drawing is Qt Charts' (superseded in later Qt
// versions; only the module behind this interface knows it), in the module velmora-charts loaded
// by the first chart. Views carry the object name chartView; a chart whose Reason is set, or a
// module that cannot be loaded, gives a label (object name lblChartReason) saying why instead.
// REQUIRES: a QApplication exists (Qt Charts draws with Graphics View).

// Empty when the chart module can be used, else why not, naming its file.
QString ChartModuleError();

// A new widget without a parent showing `chart` with a readout of both curves at the pointer.
QWidget *NewValueChartView(const TValueChart &chart);
// A new widget without a parent showing `chart`, its note below the plot.
QWidget *NewSmileChartView(const TSmileChart &chart);
// A new widget without a parent showing `chart` with a readout of both curves at the pointer.
QWidget *NewPnlChartView(const TPnlChart &chart);

// `view` drawn at `size`, without being shown (the offscreen platform too).
QImage RenderChartView(QWidget &view, const QSize &size);
