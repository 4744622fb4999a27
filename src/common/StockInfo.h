// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/DateText.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

// One warrant of the user's list.
struct TStockInfo {
    QString QZCode;      // warrant code, e.g. 580000; an empty code marks a free slot
    QString QZName;      // warrant name
    QString GPCode;      // underlying stock's code
    QString GPName;      // underlying stock's name
    qint32 QZLX = 0;     // 0 call, 1 put
    double XQJG = 0;     // exercise (strike) price
    TDateTime XQRQ = 0;  // exercise date
    double XQBL = 0;     // exercise ratio
    double JGBDL = 0;    // price volatility, a yearly fraction
    double ZXQZJG = 0;   // the warrant's last price
    double ZXGPJG = 0;   // the stock's last price
    double CBJ = 0;      // average holding cost
    // The row's kind (InstrumentKind.h): 0 Shanghai, 1 Shenzhen, 2 ETF option, 3 Hong Kong
    // warrant, 4 Hong Kong bull/bear contract;
    // any other value reads as Shenzhen.
    qint32 SFLX = 0;
    // The option rule's bases, kept only on rows of a kind with limit bases (the list file's
    // HYQJSJ and BDQSPJ): the contract's previous settlement and its fund's previous close.
    // Absent on rows typed by hand, whose rule then reads the two price columns.
    std::optional<double> HYQJSJ;
    std::optional<double> BDQSPJ;
    // The warrant's previous close (the list file's ZRSPJ), the base of a held row's day P&L on
    // a kind without limit bases; kept only while the row is held.
    std::optional<double> ZRSPJ;
    // What the user holds of it (the list file's CCSL and HYDW): a signed quantity in contracts
    // (options) or warrants, negative for a short position, 0 for a row only watched; and the
    // contract unit in shares per contract, absent for the kind's default.
    qint64 CCSL = 0;
    std::optional<qint64> HYDW;
    // A callable bull/bear contract's call level (SHJ) and category "N" or "R" (NRLB); absent and
    // empty on every other row.
    std::optional<double> SHJ;
    QString NRLB;
    bool PriceValid = false; // false paints the row's index cell red
    quint8 RecState = 0; // 4 loaded, 0 added, 1 changed and saved
};

// The most warrants a list holds.
inline constexpr int MaxStocks = 60;

// The store's table of warrants; records 0 to Count - 1 are in use.
using TStockTable = std::array<TStockInfo, MaxStocks>;
