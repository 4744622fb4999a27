// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grid/GridModel.h"
#include "common/StockInfo.h"
#include "quotes/VolatilityClient.h"
#include "dialogs/VolatilityLookup.h"

#include <QHash>
#include <QString>

#include <optional>

// The window's look-up of historical volatility for the editing dialog: the quote server's daily
// history through TVolatilityClient (the bundled gateway started when needed), asked by the
// code's symbol on the kind's market. It remembers the figures fetched since the program
// started, by code, for the grid's tooltips.
// REQUIRES: a QCoreApplication exists; used from its thread only.
class TWindowVolatilityLookup final : public TVolatilityLookup {
public:
    // QuoteServer: as TVolatilityClient's.
    explicit TWindowVolatilityLookup(const QString &QuoteServer);

    void LookUp(const QString &code, const TInstrumentKind &kind, TDone done) override;

    // The figures last fetched for Code (trimmed), if any were since the program started.
    std::optional<THistoricalVolatility> Fetched(const QString &Code) const;

private:
    TVolatilityClient m_client;
    QHash<QString, THistoricalVolatility> m_fetched;
};

// Adds to the tooltip of "隐含波动率" (column 13) of grid rows 1..Count the 60-day historical
// volatility of the row's underlying, where Lookup fetched one since the program started, so
// that implied and historical volatility stand side by side. Rows without that tooltip (the
// option model off) are left alone.
void AddHistoricalVolatilityToolTips(TGridModel &Grid, const TStockTable &Stocks, int Count,
                                     const TWindowVolatilityLookup &Lookup);
