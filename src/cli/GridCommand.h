// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/WarrantValuation.h"

#include <QString>

#include <cstdio>
#include <optional>

// How `velmora-cli grid` prints the grid.
enum class TGridFormat {
    Tsv, // tab-separated lines with PriceValid after the 16 cells
    Csv, // the CSV file the window exports
};

// What `velmora-cli grid` was asked to do.
struct TGridOptions {
    QString FileName; // the list file; found or created like the window's, in the data folder
    bool Refresh = false; // fetch every warrant's and stock's last price before anything else
    QString QuoteServer;  // the quote server to ask; empty: the QuoteServer setting
    bool Calculate = false; // run the calculation pass before printing (after the refresh)
    // With Calculate: value columns 9 and 13 with the option model on this day; the rate is the
    // list file's.
    std::optional<QDate> ValuationDate;
    TGridFormat Format = TGridFormat::Tsv;
};

// The exit status of a run in which some quote requests failed.
inline constexpr int PricesKeptStatus = 3;

// Finds or creates the list file, loads it, fills the grid, refreshes the prices and calculates
// the grid when asked, and prints the grid to `out` as UTF-8: the header line (its 16 cells,
// then "PriceValid"), then one line per warrant (its 16 cells, then PriceValid as 1 or 0),
// fields separated by tabs. The store's messages, the refresh's progress and summary and the
// calculation's warning go to `err`.
//
// Returns the exit status: 0 when every quote request succeeded (or none was asked for);
// PricesKeptStatus (3) when some or all failed, after printing the grid (those prices keep their
// old values, the summary says why); or 1 with the error's message on `err` and nothing on `out`
// when the file cannot be created or read ("读取失败：<path>"), a warrant cannot be read, or the
// list file cannot be written during the refresh. When the list file cannot be read while the
// refresh saves the prices, the store's message shows it, the refresh stops there (its summary
// says so), the grid is printed with the prices saved before and the result is 1.
// REQUIRES: a QCoreApplication exists when options.Refresh is set.
int RunGridCommand(const TGridOptions &options, std::FILE *out, std::FILE *err);
