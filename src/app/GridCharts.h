// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/WarrantValuation.h"

#include <QString>

#include <functional>
#include <optional>

class QTableView;
class QWidget;

// What the grid's charts read of the main window when one opens.
struct TGridChartInputs {
    // The grid row (1-based) the menu's charts are for: the current one.
    std::function<int()> CurrentRow;
    // The option model's inputs, or nothing when its switch is off.
    std::function<std::optional<TValuationInputs>()> Model;
    // The 60-day historical volatility fetched for an underlying's code, if any.
    std::function<std::optional<double>(const QString &code)> Historical;
};

// Gives `view`'s context menu "价值图…" (actValueChart), "波动率微笑…" (actSmileChart) and "盈亏图…"
// (actPnlChart, every position on the row's underlying: PnlChart.h), and makes a
// double-click on a row's name cell (grid column 1) open that row's value chart; a double-click
// elsewhere still only selects. The charts are of the rows of LocalSetInfo and open in windows
// of their own owned by `window` (ChartWindow.h); without a row nothing opens.
void AddGridCharts(QTableView *view, QWidget *window, TGridChartInputs inputs);
