// SPDX-License-Identifier: GPL-3.0-or-later
// The option model's module: QuantLib's Black formula for a stock without dividends, as the two
// C functions that OptionModel.cpp loads. QuantLib's errors end here as not-a-number.
#include "calc/OptionModelModule.h"

#include <ql/errors.hpp>
#include <ql/pricingengines/blackcalculator.hpp>
#include <ql/pricingengines/blackformula.hpp>

#include <algorithm>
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

__attribute__((visibility("default"))) void velmora_black_scholes_greeks(
    bool call, double S, double K, double T, double r, double sigma, double *Greeks) {
    const double discount = std::exp(-r * T);
    try {
        const QuantLib::BlackCalculator calculator(OptionType(call), K, S / discount,
                                                   sigma * std::sqrt(T), discount);
        Greeks[0] = calculator.delta(S);
        Greeks[1] = calculator.gamma(S);
        Greeks[2] = calculator.vega(T);
        Greeks[3] = calculator.theta(S, T);
        Greeks[4] = calculator.rho(T);
    } catch (const QuantLib::Error &) {
        std::fill(Greeks, Greeks + 5, NotANumber);
    }
}

} // extern "C"

// The loader calls them through this type.
static_assert(std::is_same_v<decltype(&velmora_black_scholes_price), TOptionModelFunction>);
static_assert(std::is_same_v<decltype(&velmora_black_scholes_delta), TOptionModelFunction>);
static_assert(std::is_same_v<decltype(&velmora_black_scholes_greeks), TOptionGreeksFunction>);
