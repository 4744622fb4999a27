// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/OptionLimits.h"
#include "calc/OptionModel.h"
#include "calc/PriceLimits.h"
#include "common/ContractBook.h"
#include "common/StockInfo.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// The option board's figures of one ETF option, valued on the live market with the option model
// of the grid (European BSM, the list's rate), per share of the option.

// The years left to a contract expiring on `expiry` at `now`: calendar days from now's Beijing
// date to the expiry / 365; on the expiry day the time left until 15:00 Beijing as a fraction of
// a 365-day year; none from 15:00 of the expiry day on.
std::optional<double> BoardYears(const QDate &expiry, const QDateTime &now);

struct TBoardInputs {
    double FundLast = 0; // the fund's last price
    double Rate = 0;     // the list's risk-free rate
    QDateTime Now;       // the board's clock
    TOptionLimitOverrides LimitOverrides;
};

// The price the implied volatility is solved from: the mid of bid and ask when both are above 0
// with a size; else the last price when the contract traded today (volume above 0, or without a
// volume the source saying it traded); else none,
// since an untraded contract's last is yesterday's settlement.
enum class TBoardPrice { None, Mid, Last };

enum class TBoardVolatility {
    NoTime,     // expired, or the expiry day after 15:00: "—"
    NoPrice,    // no price to solve from: "—"
    NoSolution, // the price lies outside the no-arbitrage bounds: "无解"
    Solved,
};

struct TContractFigures {
    std::optional<double> Years;
    TBoardPrice PriceUsed = TBoardPrice::None;
    double Price = 0; // the price solved from, when PriceUsed is not None
    TBoardVolatility Volatility = TBoardVolatility::NoPrice;
    double Sigma = 0;                    // when Solved
    std::optional<TOptionGreeks> Greeks; // at Sigma, per share
    std::optional<double> TimeValue;     // Price less the exercise value at the fund's last
    std::optional<double> Leverage;      // Delta x fund / Price (实际杠杆)
    bool InTheMoney = false;             // call: fund above the strike; put: below
    // Velmora's own ETF-option limits from the contract's previous settlement HYQJSJ and the
    // fund's previous close BDQSPJ; none without both.
    std::optional<TPriceLimits> OwnLimits;
    // Whether they equal the exchange's published ones (to the tick 0.0001); none when either
    // side is missing.
    std::optional<bool> LimitsAgree;
};

// The figures of `row` (QZLX, XQJG, XQRQ, HYQJSJ, BDQSPJ, GPCode) with its `book`.
TContractFigures BoardContractFigures(const TStockInfo &row, const TContractBook &book,
                                      const TBoardInputs &inputs);
// The same with the years left already known (BoardYears of the row's expiry at inputs.Now),
// for a board that values many contracts of one expiry.
TContractFigures BoardContractFigures(const TStockInfo &row, const TContractBook &book,
                                      const TBoardInputs &inputs, std::optional<double> years);
