// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/GridCommand.h"

#include <QDate>
#include <QString>

#include <cstdio>
#include <optional>

// What `velmora-cli chain` was asked to print.
struct TChainOptions {
    QString Fund;  // 6 digits
    QString Month; // YYMM; empty with ListMonths
    bool ListMonths = false;
    TGridFormat Format = TGridFormat::Tsv;
    std::optional<QDate> Date; // value as of that day (its 09:30 Beijing) instead of now
    QString FileName;          // the list file, whose rate values the board
    QString QuoteServer;       // empty: the QuoteServer setting
};

// Prints the option board of the fund's month (OptionBoard.h) to `out`: a header line, then one
// line per strike, the calls' columns (买价 to Theta, then 涨跌停核对), the strike, the puts'
// columns; the adjusted strikes after the standard ones. Tab-separated, or the CSV form the grid
// exports. With ListMonths one line per listed month: the YYMM and the expiry date. The fund's
// line and the limits' check go to `err`.
// Returns 0; 3 when some contract has no quote (printed with empty fields); 1 with the reason on
// `err` when the answer cannot be had.
// REQUIRES: a QCoreApplication exists.
int RunChainCommand(const TChainOptions &options, std::FILE *out, std::FILE *err);
