// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/CallLevel.h"
#include "common/FigureText.h"

#include <QString>

#include <functional>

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
    // For a kind the model does not value, why (its ModelRefusal).
    std::function<QString()> ModelToolTip;
    // A bull/bear contract's distance to its call level and whether it was called.
    TCallLevelState CallLevel;
};
