// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The exchanges' daily price limits of a warrant. Both rules take the stock's limits 10 % above
// and below its previous close S and move the warrant's previous close B by 125 % of the stock's
// move times the exercise ratio A. The Shanghai rule rounds the stock's limits to 0.01, the
// Shenzhen rule to 0.001; the warrant's limits are rounded to 0.001 in both.

// Results of one rule. lower may be negative; rise is (upper - B) / B, a fraction (1.25 = 125 %).
struct TPriceLimits {
    double upper = 0;
    double lower = 0;
    double rise = 0;
};

// The stock's own limits with `scale` 100 (Shanghai) or 1000 (Shenzhen):
// RoundWhole(S x 1.1 x scale) / scale and RoundWhole(S x 0.9 x scale) / scale.
struct TStockLimits {
    double upper = 0;
    double lower = 0;
};
TStockLimits CalcStockLimits(double S, double scale);

// Which kind follows which rule is its row's (InstrumentKind.h, RowLimits.h).
// REQUIRES: S, B and A greater than 0 (PricesValid), so that B never divides by zero.
TPriceLimits CalcLimitsShanghai(double S, double B, double A);
TPriceLimits CalcLimitsShenzhen(double S, double B, double A);

