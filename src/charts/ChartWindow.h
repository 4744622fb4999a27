// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/PnlChart.h"
#include "calc/SmileChart.h"
#include "calc/ValueChart.h"

class QWidget;

// The windows of the grid's "价值图…" and "波动率微笑…": a chart view (ChartView.h), or the reason
// there is none, in a window of its own that frees itself when closed. `parent` owns it, so that
// it closes with the main window; it stays beside it, not in front of it as a dialog would.
// Object names frmValueChart and frmSmileChart. The caller shows them.
QWidget *NewValueChartWindow(const TValueChart &chart, QWidget *parent);
QWidget *NewSmileChartWindow(const TSmileChart &chart, QWidget *parent);
// The window of "盈亏图…" (frmPnlChart).
QWidget *NewPnlChartWindow(const TPnlChart &chart, QWidget *parent);
