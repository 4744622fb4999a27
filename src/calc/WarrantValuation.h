#pragma once

#include "uXMLControl.h"

#include <QDate>
#include <QString>

// What the option model needs beyond the warrant's own record.
struct TValuationInputs {
    QDate ValuationDate;   // T runs from this day to the exercise date's day
    double RiskFreeRate = 0; // a yearly fraction, continuously compounded (0.018 is 1.8 %)
};

// The texts the option model gives one warrant's grid row: column 9 "时间价值", column 13
// "隐含波动率" and the tooltip both cells show.
struct TWarrantValuation {
    QString TimeValue;         // "0.000", or "***"
    QString ImpliedVolatility; // "0.00%", "无解" outside the no-arbitrage bounds, or "***"
    QString ToolTip;           // the model's figures and the inputs used, one per line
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
