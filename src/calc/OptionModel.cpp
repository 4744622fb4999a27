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
