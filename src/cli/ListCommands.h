// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <optional>

// `velmora-cli add` and `velmora-cli remove --expired`: changes of the list without a window.

// What `velmora-cli add` was asked to add: contracts by their codes, or a fund's chain of one
// month (every contract, or the `Strikes` strikes nearest the fund's price on each side).
struct TAddOptions {
    QString FileName;    // the list file
    QString QuoteServer; // the quote server to ask
    QStringList Codes;   // contract codes; empty with a chain
    QString ChainFund;   // the fund's 6-digit code of --chain
    QString ChainMonth;  // YYMM of --month
    std::optional<int> Strikes;
    // What every row added gets (AddedRows.h): --quantity, --cost, --volatility hv60.
    std::optional<qint64> Quantity;
    std::optional<double> Cost;
    bool HistoricalVolatility = false;
};

// Looks every contract up through the quote server's terms (or chain) form and appends the new
// ones at the end of the list in one rewrite, calls by rising strike then puts by rising strike
// for a chain; a code already in the list is named on `err` and skipped. Each added contract is
// named on `out`. Returns the exit status: 0 when every code was added or already listed; 3
// when some could not be looked up (each named on `err` with the reason; the others are added)
// or, with --volatility hv60, some row's underlying gave no volatility (FillAddedRows);
// 1, adding nothing, when the new rows would not fit ("列表最多 60 支，还能加入 k 支，需要 n 支"),
// and when the list file cannot be read or written (the store's message).
// REQUIRES: a QCoreApplication exists.
int RunAddCommand(const TAddOptions &options, std::FILE *out, std::FILE *err);

// Removes every row whose exercise date lies before `today` in one rewrite and names each on
// `out`. Returns 0 (also when none has expired, said on `err`), or 1 when the list file cannot
// be read or written.
int RunRemoveExpiredCommand(const QString &fileName, const QDate &today, std::FILE *out,
                            std::FILE *err);
