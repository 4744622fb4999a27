// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/StockInfo.h"
#include "calc/WarrantValuation.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <optional>

// What the volatility smile shows: the implied volatility of the rows that share one underlying
// and exercise date, against their strikes, calls and puts apart. Built without a display.
struct TSmileChart {
    // Why there is no chart (the model off or unusable, no row with an implied volatility); the
    // window shows it instead of drawing. Empty when the fields below are set.
    QString Reason;

    QString Title;        // "<underlying code> <name>  行权日 YYYY-MM-DD  估值日期 YYYY-MM-DD"
    int PriceDecimals = 3; // of the selected row's rule, for the strike axis
    // (strike, implied volatility as a yearly fraction), by rising strike.
    QList<QPointF> Calls;
    QList<QPointF> Puts;
    std::optional<double> Historical; // the underlying's 60-day figure, when one is known
    int NoSolution = 0;   // rows left out because their implied volatility is "无解"
    int NoFigure = 0;     // rows left out because the model gives them none ("***")
    // Says how many rows were left out and why; empty when none were.
    QString Note;
};

// The smile of the rows 0..count-1 of `stocks` whose underlying code and exercise day are those of
// row `selected` (0-based), valued with `model` (nothing: the switch is off); `historical` is the
// underlying's 60-day historical volatility when one was fetched.
// REQUIRES: 0 <= selected < count <= MaxStocks.
TSmileChart SmileChart(const TStockTable &stocks, int count, int selected,
                       const std::optional<TValuationInputs> &model,
                       const std::optional<double> &historical);
