// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/ValueChart.h"

class QWidget;

// The value chart drawn with Qt Charts: today's value and the exercise value as two lines, the
// market price as a point, the markers as vertical dotted lines named in the legend, and a
// readout of both curves at the pointer's price over the plot.
// REQUIRES: chart.Reason is empty.
QWidget *NewValueChartWidget(const TValueChart &chart);
