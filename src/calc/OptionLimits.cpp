// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/OptionLimits.h"

#include "calc/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace {

// The funds whose options have a parameter other than 10 %: the STAR-market funds follow their
// board's 20 % stock limits.
struct TFundParameter {
    const char *fund;
    double p;
};
constexpr TFundParameter FundParameters[] = {
    {"588000", 0.2},
    {"588080", 0.2},
};
constexpr double DefaultParameter = 0.1;

constexpr std::int64_t TicksPerUnit = 10000; // the tick 0.0001 and p's step 0.0001 alike
constexpr double LargestInput = 1e8;

// value in ticks of 0.0001, judged on its decimal expansion to 15 digits (2.45 is 24500, not
// 24499 from the double just below it).
std::int64_t Ticks(double value) { return std::llround(RoundDecimal(value, 4) * TicksPerUnit); }

// A product of ticks and p's ticks (units of 10^-8) in ticks, halves up.
std::int64_t HalfUpToTick(std::int64_t product) {
    return product >= 0 ? (product + TicksPerUnit / 2) / TicksPerUnit
                        : -((-product + TicksPerUnit / 2 - 1) / TicksPerUnit);
}

} // namespace

double OptionLimitParameter(const QString &fundCode, const TOptionLimitOverrides &overrides) {
    const QString fund = fundCode.trimmed();
    if (const auto found = overrides.constFind(fund); found != overrides.constEnd())
        return *found;
    const auto *entry = std::find_if(std::begin(FundParameters), std::end(FundParameters),
                                     [&](const TFundParameter &f) { return fund == QLatin1String(f.fund); });
    return entry != std::end(FundParameters) ? entry->p : DefaultParameter;
}

TPriceLimits CalcOptionLimits(const TOptionLimitInputs &in) {
    for (const double value : {in.S, in.U, in.K, in.p})
        if (!std::isfinite(value) || std::fabs(value) > LargestInput)
            return {};
    const std::int64_t S = Ticks(in.S), U = Ticks(in.U), K = Ticks(in.K), p = Ticks(in.p);
    constexpr std::int64_t HalfPercent = 50; // 0.5 % in ticks of p
    const std::int64_t rise =
        in.call ? std::max(U * HalfPercent, std::min(2 * U - K, U) * p)
                : std::max(K * HalfPercent, std::min(2 * K - U, U) * p);
    const std::int64_t fall = U * p;
    const std::int64_t upper = S + HalfUpToTick(rise);
    const std::int64_t lower = std::max<std::int64_t>(S - HalfUpToTick(fall), 1);

    TPriceLimits limits;
    limits.upper = double(upper) / TicksPerUnit;
    limits.lower = double(lower) / TicksPerUnit;
    limits.rise = (limits.upper - in.S) / in.S;
    return limits;
}
