#include "OptionModel.h"

#include <ql/errors.hpp>
#include <ql/pricingengines/blackformula.hpp>

#include <cmath>
#include <limits>

namespace {

constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();

QuantLib::Option::Type OptionType(bool call) {
    return call ? QuantLib::Option::Call : QuantLib::Option::Put;
}

} // namespace

double BlackScholesPrice(bool call, double S, double K, double T, double r, double sigma) {
    const double discount = std::exp(-r * T);
    try {
        return QuantLib::blackFormula(OptionType(call), K, S / discount, sigma * std::sqrt(T),
                                      discount);
    } catch (const QuantLib::Error &) {
        return NotANumber;
    }
}

double BlackScholesDelta(bool call, double S, double K, double T, double r, double sigma) {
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
