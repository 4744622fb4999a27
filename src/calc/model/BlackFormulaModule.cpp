// SPDX-License-Identifier: GPL-3.0-or-later
// The option model's module: QuantLib's Black formula for a stock without dividends, as the two
// C functions that OptionModel.cpp loads. QuantLib's errors end here as not-a-number.
#include "calc/OptionModelModule.h"

#include <ql/errors.hpp>
#include <ql/pricingengines/blackformula.hpp>

#include <cmath>
#include <limits>
#include <type_traits>

namespace {

constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();

QuantLib::Option::Type OptionType(bool call) {
    return call ? QuantLib::Option::Call : QuantLib::Option::Put;
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) double velmora_black_scholes_price(
    bool call, double S, double K, double T, double r, double sigma) {
    const double discount = std::exp(-r * T);
    try {
        return QuantLib::blackFormula(OptionType(call), K, S / discount, sigma * std::sqrt(T),
                                      discount);
    } catch (const QuantLib::Error &) {
        return NotANumber;
    }
}

__attribute__((visibility("default"))) double velmora_black_scholes_delta(
    bool call, double S, double K, double T, double r, double sigma) {
    const double discount = std::exp(-r * T);
    try {
        // N(d1) for a call, N(-d1) for a put.
        const double probability = QuantLib::blackFormulaAssetItmProbability(
            OptionType(call), K, S / discount, sigma * std::sqrt(T));
        return call ? probability : -probability;
    } catch (const QuantLib::Error &) {
        return NotANumber;
    }
}

} // extern "C"

// The loader calls them through this type.
static_assert(std::is_same_v<decltype(&velmora_black_scholes_price), TOptionModelFunction>);
static_assert(std::is_same_v<decltype(&velmora_black_scholes_delta), TOptionModelFunction>);
