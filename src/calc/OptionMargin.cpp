// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/OptionMargin.h"

#include <algorithm>
#include <cmath>

double OptionMarginPerContract(bool call, double S, double U, double K, double unit) {
    const double outOfTheMoney = call ? std::max(K - U, 0.0) : std::max(U - K, 0.0);
    const double floor = MarginFloorRate * (call ? U : K);
    double perShare = S + std::max(MarginRate * U - outOfTheMoney, floor);
    if (!call)
        perShare = std::min(perShare, K);
    return std::round(perShare * unit * 100) / 100;
}
