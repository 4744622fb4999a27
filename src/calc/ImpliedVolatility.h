// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Black-Scholes-Merton implied volatility of one European option on a stock that pays no
// dividend, to the precision a double holds, for prices down to the smallest a double can show.

enum class TImpliedStatus {
    Solved,
    // The price does not lie strictly between the no-arbitrage bounds: for a call
    // max(S - K e^(-rT), 0) < price < S, for a put max(K e^(-rT) - S, 0) < price < K e^(-rT).
    // No volatility gives it; within rounding of a bound counts as on it.
    NoSolution,
    // The iteration did not settle; never seen on the cases the tests span.
    NotConverged,
};

struct TImpliedVolatility {
    TImpliedStatus Status = TImpliedStatus::NoSolution;
    double Sigma = 0; // yearly volatility, set when Solved
    int Iterations = 0;
};

// The sigma >= 0 for which the model price of one option (stock price S, strike K, T years to
// exercise, continuously compounded rate r) equals `price`.
// REQUIRES: S > 0, K > 0, T > 0, all inputs finite.
TImpliedVolatility ImpliedVolatility(bool call, double S, double K, double T, double r,
                                     double price);
