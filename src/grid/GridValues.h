// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/RowCalculation.h"
#include "store/StockGrid.h"

#include <QDateTime>
#include <QString>

#include <optional>

// What the last quote refresh says of a price the grid shows.
struct TPriceMarkState {
    enum class TLastRequest { None, Fetched, Failed };
    TLastRequest Last = TLastRequest::None;
    bool Stale = false;   // no new price for more than two refresh intervals of its session
    QDateTime At;         // when the price last arrived; invalid when it never did
    QString Reason;       // why the last request failed
    int DelayMinutes = 0; // of a fetched price, as the quote server said
    QDateTime Now;        // when the mark is shown: a time of another Beijing day shows its date
    std::optional<QDateTime> QuoteTime{}; // the price's own time, as the quote server said
};

// The typed values of one grid row, beside its texts: what the store's record, the refresh and
// the last calculation pass gave. Empty where none of them has written yet.
struct TGridRowValues {
    std::optional<TStockGridRecord> Record;
    qint32 Rule = 0; // of the last writer: the decimals of the row's prices
    std::optional<double> WarrantClose, StockClose; // the record's, or the refresh's after it
    std::optional<TRowCalculation> Calculation;    // without its tooltip, which the cells hold
    TPriceMarkState WarrantMark, StockMark;
};
