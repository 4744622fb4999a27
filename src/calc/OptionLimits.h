// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/PriceLimits.h"

#include <QHash>
#include <QString>

// The exchanges' daily price limits of an ETF option: the contract's previous settlement S moved
// by the maximum rise and fall, with U the fund's previous close, K the strike and p the fund's
// limit parameter:
//   call: rise = max(0.5 % x U, min(2U - K, U) x p)    fall = U x p
//   put:  rise = max(0.5 % x K, min(2K - U, U) x p)    fall = U x p
//   upper = S + rise, lower = max(S - fall, 0.0001)
// Everything is computed in exact decimals: S, U and K are taken to the tick 0.0001, p to
// 0.0001, and the rise and the fall are rounded half up to the tick (only the 0.5 % branch, or a
// p of more than two decimals, can leave digits below it).

// A fund's limit parameter p overridden by the settings file's [OptionLimits] group
// (fund code -> p, e.g. "159915" -> 0.2).
using TOptionLimitOverrides = QHash<QString, double>;

// p of the fund `fundCode`: the override when there is one, else the built-in table (0.2 for the
// STAR-market funds 588000 and 588080), else 0.1.
double OptionLimitParameter(const QString &fundCode, const TOptionLimitOverrides &overrides = {});

struct TOptionLimitInputs {
    bool call = true; // QZLX 0
    double S = 0;     // the contract's previous settlement
    double U = 0;     // the fund's previous close
    double K = 0;     // the strike
    double p = 0.1;   // the fund's limit parameter
};

// upper and lower as above; rise is (upper - S) / S.
// REQUIRES: S greater than 0. Inputs beyond 10^8 or not finite give all three 0.
TPriceLimits CalcOptionLimits(const TOptionLimitInputs &inputs);
