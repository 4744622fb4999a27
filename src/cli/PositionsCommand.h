// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>

#include <cstdio>
#include <optional>

// What `velmora-cli positions` was asked to print.
struct TPositionsOptions {
    QString FileName; // the list file; found or created like the window's
    // The option model's valuation date for the sensitivities, the rate the list file's; none:
    // the model is off and those columns are empty.
    std::optional<QDate> ValuationDate;
    bool Csv = false; // the CSV file the window exports, else tab-separated lines
};

// Loads the list and prints the positions table (PositionLines.h) of the rows held, as the window's
// page "持仓盈亏" shows it, with the prices the list holds: the header line and one line per
// position, subtotal and total, tab-separated UTF-8 lines, or with Csv the bytes of the window's
// CSV export. A contract is expired when its exercise date lies before `today`; expired held rows
// are valued at their underlying's unadjusted closes, asked of the quote server (QuoteServer of
// the settings) once per underlying, else at the last price, and an underlying without them is
// named on `err`; with no expired held row nothing is asked. Returns 0; or 1
// with the message on `err` and nothing on `out` when the list cannot be read or the option model
// cannot be loaded.
int RunPositionsCommand(const TPositionsOptions &options, const QDate &today, std::FILE *out, std::FILE *err);
