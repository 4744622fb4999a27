// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/ValueChart.h"
#include "calc/WarrantValuation.h"
#include "common/StockInfo.h"

#include <QDate>
#include <QList>
#include <QPointF>
#include <QString>

#include <optional>


// The P&L chart of everything held on one underlying, against the underlying's price x: the total
// of (value − cost) × quantity × unit over the positions, at the valuation date (the option model,
// each contract at its own volatility JGBDL) and at the first exercise date among them (those
// exercised then at their exercise value, the later ones by the model at that date). Built
// without a display, so that tests read it as a table and the chart module only draws it.
struct TPnlChart {
    // Why there is no chart (the model off or unusable, a position without unit or volatility, or
    // of a kind the model does not value, a bull/bear contract):
    // the window shows this text instead. Empty when the fields below are set.
    QString Reason;
    // "<underlying code> <name> 持仓盈亏  成本 <sum of cost × quantity × unit>  估值日期 YYYY-MM-DD";
    // set with a Reason too.
    QString Title;
    int PriceDecimals = 3;   // of the underlying's prices on the axis and in the markers
    double XMin = 0, XMax = 0;
    TAxisBounds XAxis, YAxis;
    QDate FirstExpiry;
    // The same x in both, rising; every strike and today's price among them.
    QList<QPointF> Today;    // at the valuation date
    QList<QPointF> AtExpiry; // at FirstExpiry
    QPointF Current;         // (today's underlying price, today's P&L by the model)
    // Today's price "现价 2.950", then each break-even of the expiry curve "盈亏平衡 3.060".
    QList<TChartMarker> Markers;
    QList<double> BreakEvens; // rising, found to within a millionth of the price
    double Cost = 0;          // what the positions cost: Σ CBJ × quantity × unit (short: negative)
};

// Points of each curve over [XMin, XMax], plus the strikes and today's price.
inline constexpr int PnlChartIntervals = 400;

// The chart of the positions (CCSL ≠ 0) among records 0..count-1 whose underlying is `underlying`
// (its code as the rows hold it). x runs from 0.7 to 1.3 times today's price (the first such row's
// ZXGPJG), widened to hold every strike and break-even with a tenth of their distance to spare.
// Nothing for `model`: the option model's switch is off, and the chart only says so.
TPnlChart PnlChart(const TStockTable &stocks, int count, const QString &underlying,
                   const std::optional<TValuationInputs> &model);
