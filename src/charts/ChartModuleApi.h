// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The chart module's entry points (velmora-charts): Qt Charts behind two C functions that ChartView.cpp
// loads on the first chart, so that no program pays for Qt Charts at its start. Each returns a new
// view of the chart, a widget without a parent that the caller owns.

#include "calc/PnlChart.h"
#include "calc/SmileChart.h"
#include "calc/ValueChart.h"

#include <QSize>

class QWidget;

// The size of a chart window, which its view fills: a view laid out at it before it is shown lays
// its chart out once, not first at a default size and again when the window shows it.
inline constexpr QSize ChartWindowSize(800, 500);

inline constexpr char ChartModuleName[] = "velmora-charts";
inline constexpr char ValueChartSymbol[] = "velmora_new_value_chart";
inline constexpr char SmileChartSymbol[] = "velmora_new_smile_chart";
inline constexpr char PnlChartSymbol[] = "velmora_new_pnl_chart";

// REQUIRES: a QApplication exists; the chart's Reason is empty.
using TNewValueChartView = QWidget *(*)(const TValueChart &chart);
using TNewSmileChartView = QWidget *(*)(const TSmileChart &chart);
using TNewPnlChartView = QWidget *(*)(const TPnlChart &chart);
