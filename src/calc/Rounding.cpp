// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/Rounding.h"

#include "common/DecimalExpansion.h"

#include <cmath>

double RoundDecimal(double value, int n) {
    if (!std::isfinite(value))
        return value;
    // A quotient of two exact integers is the double nearest to the decimal, as ToDouble gives.
    if (const std::optional<std::uint64_t> units = UnitsAwayFromHalves(value, n, 1e7)) {
        double scale = 1;
        for (int i = 0; i < n; ++i)
            scale *= 10;
        const double rounded = double(*units) / scale;
        return *units == 0 ? 0.0 : std::copysign(rounded, value);
    }
    TDecimalExpansion d = TDecimalExpansion::Of(value);
    d.KeepDigits(15);
    d.KeepPlaces(n);
    return d.ToDouble();
}

double RoundWhole(double value) { return RoundDecimal(value, 0); }
