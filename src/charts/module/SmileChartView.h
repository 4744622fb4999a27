// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/SmileChart.h"

class QWidget;

// The smile drawn with Qt Charts: calls and puts as two lines with their points, the historical
// figure as a horizontal dashed line, the note on left-out rows below the title, and a readout of
// the contract nearest the pointer.
// REQUIRES: chart.Reason is empty.
QWidget *NewSmileChartWidget(const TSmileChart &chart);
