// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The option model's module (velmora-option-model): QuantLib's Black formula behind two C
// functions, loaded on first use so that a start-up with the model off never loads QuantLib.
// The price and delta functions take and return what BlackScholesPrice and BlackScholesDelta do;
// the Greeks function writes the five sensitivities BlackScholesGreeks scales.

inline constexpr char OptionModelModuleName[] = "velmora-option-model";
inline constexpr char OptionModelPriceSymbol[] = "velmora_black_scholes_price";
inline constexpr char OptionModelDeltaSymbol[] = "velmora_black_scholes_delta";
inline constexpr char OptionModelGreeksSymbol[] = "velmora_black_scholes_greeks";

using TOptionModelFunction = double (*)(bool call, double S, double K, double T, double r,
                                        double sigma);

// Writes delta, gamma (per 1 of S), vega (per 1.00 of sigma), theta (per year) and rho (per 1.00
// of r) into Greeks[0..4], not-a-number for inputs the model refuses.
using TOptionGreeksFunction = void (*)(bool call, double S, double K, double T, double r,
                                       double sigma, double *Greeks);
