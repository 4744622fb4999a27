// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/HistoricalVolatility.h"
#include "common/InstrumentKind.h"
#include "common/StockInfo.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Filling many rows' volatility (JGBDL) with their underlyings' 60-day historical volatility at
// once, as the dialog's "取历史波动率" fills one: the history of each underlying fetched once.

// Starts the look-up of the history of the underlying `code` on the market of `kind` and calls
// `done` once, from the event loop (TVolatilityLookup's form).
using TUnderlyingLookUp = std::function<void(const QString &code, const TInstrumentKind &kind,
                                             std::function<void(const TVolatilityResult &)> done)>;

// What the fill found for the rows it was given.
struct THistoricalVolatilityFill {
    // One per row, in order: the 60-day figure rounded to 0.0001 (two decimals of a percent, as
    // the tooltips show it), or nothing.
    QList<std::optional<double>> Volatilities;
    // Why rows got nothing, one line per underlying: "510050：<the look-up's failure>",
    // "510050：日线不足 61 个交易日", or a row's code and "没有正股代码".
    QStringList Reasons;
};

// The row's underlying's figure as the fill writes it: rounded to 0.0001; nothing when the
// history had too few closes.
std::optional<double> FilledVolatility(const THistoricalVolatility &Figures);

// Looks up the history of every underlying of `Rows` (its code trimmed, on its kind's market)
// once, one after another in the order of the rows, and calls `Done` with what it found, from the
// event loop (at once when no row has an underlying).
void FetchHistoricalVolatilities(const QList<TStockInfo> &Rows, TUnderlyingLookUp LookUp,
                                 std::function<void(const THistoricalVolatilityFill &)> Done);
