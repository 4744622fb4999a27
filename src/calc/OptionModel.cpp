// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/OptionModel.h"

#include "calc/OptionModelModule.h"
#include "calc/PrivateModule.h"

#include <limits>

namespace {

// The module, loaded by the first call of the process (thread-safe, once).
struct TLoadedOptionModel {
    TPrivateModule Module{PrivateModulePath(QString::fromLatin1(OptionModelModuleName))};
    TOptionModelFunction Price = Module.Resolve<TOptionModelFunction>(OptionModelPriceSymbol);
    TOptionModelFunction Delta = Module.Resolve<TOptionModelFunction>(OptionModelDeltaSymbol);
    TOptionGreeksFunction Greeks = Module.Resolve<TOptionGreeksFunction>(OptionModelGreeksSymbol);
};

TLoadedOptionModel &LoadedOptionModel() {
    static TLoadedOptionModel model;
    return model;
}

double Call(TOptionModelFunction function, bool call, double S, double K, double T, double r,
            double sigma) {
    return function ? function(call, S, K, T, r, sigma) : std::numeric_limits<double>::quiet_NaN();
}

} // namespace

QString OptionModelError() {
    return LoadedOptionModel().Module.Error();
}

double BlackScholesPrice(bool call, double S, double K, double T, double r, double sigma) {
    return Call(LoadedOptionModel().Price, call, S, K, T, r, sigma);
}

double BlackScholesDelta(bool call, double S, double K, double T, double r, double sigma) {
    return Call(LoadedOptionModel().Delta, call, S, K, T, r, sigma);
}

TOptionGreeks BlackScholesGreeks(bool call, double S, double K, double T, double r, double sigma) {
    const TOptionGreeksFunction function = LoadedOptionModel().Greeks;
    if (!function) {
        const double none = std::numeric_limits<double>::quiet_NaN();
        return {none, none, none, none, none};
    }
    double greeks[5];
    function(call, S, K, T, r, sigma, greeks);
    // QuantLib's vega is per 1.00 of sigma, its theta per year, its rho per 1.00 of r.
    return {.Delta = greeks[0],
            .Gamma = greeks[1],
            .Vega = greeks[2] / 100,
            .Theta = greeks[3] / 365,
            .Rho = greeks[4] / 100};
}

TOptionGreeks ScaledGreeks(const TOptionGreeks &Greeks, double Factor) {
    return {Greeks.Delta * Factor, Greeks.Gamma * Factor, Greeks.Vega * Factor,
            Greeks.Theta * Factor, Greeks.Rho * Factor};
}
