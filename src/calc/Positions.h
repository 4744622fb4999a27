// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/CallLevel.h"
#include "calc/WarrantValuation.h"
#include "common/StockInfo.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// What the user holds: one position per row with a quantity (CCSL) other than 0, its worth, its
// gain or loss since it was opened and today, its sensitivities to the underlying with the option
// model on, and the exchange's margin of a short option. Quantities are signed (negative short),
// so a short position's value is negative and its gain is the price's fall.

// A held contract past its exercise date is worth what exercise gives: A × max(intrinsic, 0) per
// unit, at the underlying's close on the exercise date (a Hong Kong warrant: the average of the
// five closes before it) when the unadjusted daily history has it (ExerciseClose.h), else at the
// underlying's last price.
struct TExerciseValue {
    double Underlying = 0; // the price the intrinsic value was taken at
    bool AtExerciseClose = false; // from the daily history; false: the last price
    bool FiveCloseAverage = false; // from the history, as the five closes' average (Hong Kong)
    double PerUnit = 0;   // what one share (warrant) of the contract is worth
};

struct TPosition {
    int Record = 0; // the store's record (the grid's row - 1)
    QString Code, Name, UnderlyingCode, UnderlyingName;
    qint32 SFLX = 0;
    qint64 Quantity = 0;
    std::optional<qint64> Unit; // nothing: an adjusted contract whose unit must be typed
    double Cost = 0;            // CBJ, per share (per warrant)
    double Price = 0;           // the last price, or the exercise value of an expired contract
    std::optional<TExerciseValue> Expired;
    // A bull/bear contract's distance to its call level; once called its worth is nothing
    // (category N) or not yet fixed (category R), whatever its frozen last price says.
    TCallLevelState CallLevel;

    // Nothing where an input is missing (the unit, a previous price, a cost of 0).
    std::optional<double> MarketValue; // Price × Quantity × Unit (a called contract's worth)
    std::optional<double> Profit;      // (Price − Cost) × Quantity × Unit
    std::optional<double> ProfitPercent; // Profit against Cost × |Quantity| × Unit, in percent
    // (Price − the previous price) × Quantity × Unit: an option's previous settlement HYQJSJ,
    // another kind's previous close ZRSPJ; nothing on a row without it and on an expired one.
    std::optional<double> DayProfit;

    // With the option model, at the valuation date with the row's volatility JGBDL, per position
    // (A × the per-share figure × Unit × Quantity): nothing when it cannot value the row.
    std::optional<double> DeltaShares;   // shares of the underlying
    std::optional<double> DeltaPerPercent; // 元 per 1 % move of the underlying: DeltaShares × S / 100
    std::optional<double> Gamma;         // change of DeltaShares per 1 % move of the underlying
    std::optional<double> Vega;          // 元 per volatility point
    std::optional<double> Theta;         // 元 per calendar day
    // A short option's opening margin (OptionMargin.h) × |Quantity|; nothing for a long position,
    // for a kind without limit bases, and when the previous settlement or fund close is missing.
    std::optional<double> Margin;
    bool MarginDue = false; // a short option: the margin is due, known or not
};

// A figure summed over positions: the sum of those that have it. Partial when some position of
// the sum lacks it (the table marks such a sum); nothing when none has it.
struct TFigureSum {
    std::optional<double> Value;
    bool Partial = false;
    void Add(const std::optional<double> &figure);
};

// The positions' subtotal of one underlying, or of all (UnderlyingCode empty): Delta in shares and
// Gamma are in the underlying's shares, so the total has neither.
struct TPositionSum {
    QString UnderlyingCode, UnderlyingName;
    TFigureSum MarketValue, Profit, DayProfit, DeltaShares, DeltaPerPercent, Gamma, Vega, Theta, Margin;
    TFigureSum CostValue;             // Cost × |Quantity| × Unit, what the positions cost
    std::optional<double> ProfitPercent; // Profit against CostValue
};

struct TPositionInputs {
    QDate Today; // a contract whose exercise date lies before it has expired
    std::optional<TValuationInputs> Model; // the Greeks need it
    // The underlying's close on the exercise date of an expired `stock` (Hong Kong: the five
    // closes' average; ExerciseCloseOf), when the daily history gives it; unset or nothing: the
    // last price.
    std::function<std::optional<double>(const TStockInfo &stock)> ExerciseClose;
};

struct TPositionTable {
    std::vector<TPosition> Positions; // in the list's order, grouped by underlying in the order met
    std::vector<TPositionSum> Subtotals; // one per underlying, in the same order
    TPositionSum Total;
};

TPosition ValuePosition(const TStockInfo &stock, int record, const TPositionInputs &inputs);
// Records 0..count-1 of `stocks` with a quantity other than 0.
TPositionTable PositionTable(const TStockTable &stocks, int count, const TPositionInputs &inputs);

// An expired contract's exercise value (see TExerciseValue); `close` from the daily history.
TExerciseValue ExerciseValue(const TStockInfo &stock, std::optional<double> close);
