// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

// The valuation measures of one warrant from its previous close W, its stock's previous close S,
// its strike K and its exercise ratio A. QZLX 0 is a call, any other value a put. The expressions
// are evaluated as written; nothing is clamped or scaled by the ratio unless stated.

// True when S, W and A are all greater than 0 (not-a-number fails): only then can the price
// limits and every measure be computed.
bool PricesValid(double S, double W, double A);

// Call S - K, put K - S; negative when the warrant is out of the money.
double IntrinsicValue(int QZLX, double S, double K);

// The intrinsic value minus the warrant's price: (S - K) - W, or (K - S) - W for a put.
double Deviation(int QZLX, double S, double K, double W);

// In percent: S / (W x A) x 100, for calls and puts alike. Nothing when W x A is 0.
std::optional<double> Leverage(double S, double W, double A);

// In percent: (W - (S - K)) / S x 100, or (W - (K - S)) / S x 100 for a put. Nothing when S is 0.
std::optional<double> Premium(int QZLX, double S, double K, double W);

// The four measures of a row in its rule's way. The mainland rules take the functions above;
// measured per warrant (the Hong Kong rule, where A = 1 / entitlement ratio shares per warrant):
//   intrinsic value A x (S - K) (a put A x (K - S)), deviation that - W,
//   leverage S x A / W x 100 (nothing when W is 0),
//   premium (W / A - (S - K)) / S x 100 (a put K - S; nothing when A or S is 0).
// The two agree when A is 1.
struct TWarrantMeasures {
    double Intrinsic = 0;
    double Deviation = 0;
    std::optional<double> Leverage;
    std::optional<double> Premium;
};
TWarrantMeasures WarrantMeasures(int QZLX, double S, double K, double W, double A, bool PerWarrant);
