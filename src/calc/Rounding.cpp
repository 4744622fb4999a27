// SPDX-License-Identifier: GPL-3.0-or-later
#include "Rounding.h"

#include "DecimalExpansion.h"

#include <cmath>

double RoundDecimal(double value, int n) {
    if (!std::isfinite(value))
        return value;
    TDecimalExpansion d = TDecimalExpansion::Of(value);
    d.KeepDigits(15);
    d.KeepPlaces(n);
    return d.ToDouble();
}

double RoundWhole(double value) { return RoundDecimal(value, 0); }
