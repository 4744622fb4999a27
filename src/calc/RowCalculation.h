// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <variant>

// Why a computed cell holds no number. The grid shows "***", "—" and "无解" for them.
enum class TNoFigure {
    NoValue,      // the inputs give none (a price that fails the check, a model that is off)
    NoDailyLimit, // the row's market has no daily price limit
    NoSolution,   // no volatility prices the warrant at its price
};

// One computed figure of a row: a number, or why there is none.
using TFigure = std::variant<double, TNoFigure>;

// What one calculation pass made of one row. Prices (limits, intrinsic value, time value,
// deviation) are in the row's currency; percentages (rise, leverage, premium, implied volatility)
// are in percent, 12.5 for 12.50 %.
struct TRowCalculation {
    bool PriceValid = false;
    TFigure Rise = TNoFigure::NoValue;
    TFigure Upper = TNoFigure::NoValue;
    TFigure Lower = TNoFigure::NoValue;
    TFigure Intrinsic = TNoFigure::NoValue;
    TFigure TimeValue = TNoFigure::NoValue;
    TFigure Deviation = TNoFigure::NoValue;
    TFigure Leverage = TNoFigure::NoValue;
    TFigure Premium = TNoFigure::NoValue;
    TFigure ImpliedVolatility = TNoFigure::NoValue;
    // The option model's figures as text, made when a view asks; empty when the model was off.
    std::function<QString()> ModelToolTip;
};
