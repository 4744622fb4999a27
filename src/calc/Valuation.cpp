// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/Valuation.h"

bool PricesValid(double S, double W, double A) { return S > 0 && W > 0 && A > 0; }

double IntrinsicValue(int QZLX, double S, double K) { return QZLX == 0 ? S - K : K - S; }

double Deviation(int QZLX, double S, double K, double W) { return IntrinsicValue(QZLX, S, K) - W; }

std::optional<double> Leverage(double S, double W, double A) {
    const double divisor = W * A;
    if (divisor == 0)
        return std::nullopt;
    return S / divisor * 100;
}

std::optional<double> Premium(int QZLX, double S, double K, double W) {
    if (S == 0)
        return std::nullopt;
    return (W - IntrinsicValue(QZLX, S, K)) / S * 100;
}

TWarrantMeasures WarrantMeasures(int QZLX, double S, double K, double W, double A, bool PerWarrant) {
    TWarrantMeasures measures;
    if (!PerWarrant) {
        measures.Intrinsic = IntrinsicValue(QZLX, S, K);
        measures.Deviation = Deviation(QZLX, S, K, W);
        measures.Leverage = Leverage(S, W, A);
        measures.Premium = Premium(QZLX, S, K, W);
        return measures;
    }
    measures.Intrinsic = A * IntrinsicValue(QZLX, S, K);
    measures.Deviation = measures.Intrinsic - W;
    if (W != 0)
        measures.Leverage = S * A / W * 100;
    if (A != 0 && S != 0)
        measures.Premium = (W / A - IntrinsicValue(QZLX, S, K)) / S * 100;
    return measures;
}
