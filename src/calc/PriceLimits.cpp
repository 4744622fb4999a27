// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/PriceLimits.h"

#include "calc/Rounding.h"

namespace {

// Every step stores its result as a double, products evaluated left to right: the limits are
// defined on exactly these intermediate values.
TPriceLimits CalcLimits(double S, double B, double A, double stockScale) {
    const TStockLimits stock = CalcStockLimits(S, stockScale);
    TPriceLimits limits;
    double t = stock.upper - S;
    t = t * 1.25 * A;
    t = B + t;
    t = t * 1000;
    limits.upper = RoundWhole(t) / 1000;

    t = S - stock.lower;
    t = t * 1.25 * A;
    t = B - t;
    t = t * 1000;
    limits.lower = RoundWhole(t) / 1000;

    limits.rise = (limits.upper - B) / B;
    return limits;
}

} // namespace

TStockLimits CalcStockLimits(double S, double scale) {
    return {RoundWhole(S * 1.1 * scale) / scale, RoundWhole(S * 0.9 * scale) / scale};
}

TPriceLimits CalcLimitsShanghai(double S, double B, double A) { return CalcLimits(S, B, A, 100); }

TPriceLimits CalcLimitsShenzhen(double S, double B, double A) { return CalcLimits(S, B, A, 1000); }
