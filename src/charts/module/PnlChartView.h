// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/PnlChart.h"

class QWidget;

// The P&L chart drawn with Qt Charts: the P&L at the valuation date and at the first expiry as two
// lines, today's P&L as a point, the zero line, today's price and the break-evens as vertical
// dotted lines named in the legend, and a readout of both curves at the pointer's price.
// REQUIRES: chart.Reason is empty.
QWidget *NewPnlChartWidget(const TPnlChart &chart);
