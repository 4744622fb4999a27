// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/OptionModel.h"
#include "common/FigureText.h"
#include "common/StockInfo.h"

#include <QDate>
#include <QString>

// What the option model needs beyond the warrant's own record.
struct TValuationInputs {
    QDate ValuationDate;   // T runs from this day to the exercise date's day
    double RiskFreeRate = 0; // a yearly fraction, continuously compounded (0.018 is 1.8 %)
};

// What the option model made of one warrant: the figures of column 9 "时间价值" and column 13
// "隐含波动率", and the figures behind the tooltip both cells show. The texts are made only when
// asked (TimeValue(), ImpliedVolatility(), ToolTip()): formatting every row's would cost the pass
// more than the model.
struct TWarrantValuation {
    enum class TOutcome { PricesInvalid, NoExerciseDate, Expired, InputsInvalid, Valued };

    TFigure TimeValueFigure = TNoFigure::NoValue;         // a price, when Priced
    TFigure ImpliedVolatilityFigure = TNoFigure::NoValue; // in percent, or NoSolution
    // "0.000" ("0.0000" for options), or "***".
    QString TimeValue() const { return FigureText(TimeValueFigure, TFigureKind::Price, PriceDecimals); }
    // "0.00%", "无解", or "***".
    QString ImpliedVolatility() const {
        return FigureText(ImpliedVolatilityFigure, TFigureKind::Percent, PriceDecimals);
    }

    TOutcome Outcome = TOutcome::PricesInvalid;
    TValuationInputs Inputs;
    QDate ExerciseDate;
    qint64 Days = 0;             // from the valuation date to the exercise date
    double Sigma = 0;            // the warrant's volatility JGBDL
    double W = 0;                // the warrant's price
    int PriceDecimals = 3;       // of the row's rule: prices in the texts and the tooltip
    bool Priced = false;         // V, Delta and Leverage hold numbers (sigma > 0)
    double V = 0;                // the model price, A x BS
    double Delta = 0;            // dV/dS, per warrant (x A)
    double Leverage = 0;         // Delta x S / W
    // Per warrant (x A), when Priced; computed when asked, as the texts are.
    TOptionGreeks Greeks() const;
    double Implied = 0;          // the implied volatility, when ImpliedVolatilityFigure is one
    bool NoSolution = false;     // W outside (Lower, Upper): ImpliedVolatilityFigure is NoSolution
    bool NotConverged = false;
    double Lower = 0, Upper = 0; // the no-arbitrage bounds of W
    // The model's inputs when Valued, for Greeks().
    bool Call = true;
    double S = 0, K = 0, T = 0, A = 0;

    // The model's figures one per line (theoretical price, Delta, effective leverage), then the
    // inputs (days to exercise, sigma, r, valuation date), then the five Greeks with their units
    // (GreeksToolTip) when Priced; or why the model was not applied.
    QString ToolTip() const;
};

// Values the warrant `stock` (its prices, strike, ratio, volatility, type and exercise date) with
// the European Black-Scholes-Merton model without dividends:
//  - the model price V = A x BS(S, K, T, r, sigma), T = days from the valuation date to the
//    exercise date's day / 365;
//  - time value V - A x max(intrinsic, 0), intrinsic S - K for a call and K - S for a put;
//  - implied volatility: the sigma at which A x BS = W, only when W lies strictly inside the
//    no-arbitrage bounds A x (max(S - K e^(-rT), 0), S) for a call and
//    A x (max(K e^(-rT) - S, 0), K e^(-rT)) for a put; "无解" otherwise.
// Both cells are "***" when the prices fail PricesValid, when T <= 0 (expired or expiring on the
// valuation date) or K <= 0, and the time value also when sigma <= 0.
TWarrantValuation ValueWarrant(const TStockInfo &stock, const TValuationInputs &inputs);
