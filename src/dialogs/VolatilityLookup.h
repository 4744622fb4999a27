// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/HistoricalVolatility.h"
#include "common/InstrumentKind.h"

#include <QString>

#include <functional>

// Looks up the historical volatility of a stock or fund by its code. The editing dialog gets one
// from the window, so that it stays free of networking; tests hand in a fake.
class TVolatilityLookup {
public:
    virtual ~TVolatilityLookup() = default;

    using TDone = std::function<void(const TVolatilityResult &)>;
    // Starts the look-up of `code` (trimmed, as stored in the list) on the market of `kind`
    // (its quote symbol, kind.Symbol) and calls `done` once with the figures or why there are
    // none, from the event loop.
    virtual void LookUp(const QString &code, const TInstrumentKind &kind, TDone done) = 0;
};
