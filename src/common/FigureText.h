// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <variant>

// A computed figure of the grid and how it is written: the one formatter of the figures, shared
// by the calculation and the grid.

// Why a computed figure is no number. The grid shows "***", "—" and "无解" for them.
enum class TNoFigure {
    NoValue,      // the inputs give none (a price that fails the check, a model that is off)
    NoDailyLimit, // the row's market has no daily price limit
    NoSolution,   // no volatility prices the warrant at its price
};

// One computed figure: a number, or why there is none.
using TFigure = std::variant<double, TNoFigure>;

// How a number is written: a price ("0.000" with three decimals) or a percentage in percent
// ("0.00%", 12.5 for 12.50 %).
enum class TFigureKind { Price, Percent };

// The figure's text: the number in its kind (a price with `priceDecimals` places), or the reason.
QString FigureText(const TFigure &figure, TFigureKind kind, int priceDecimals);
// "***", "—" or "无解".
QString NoFigureText(TNoFigure reason);
