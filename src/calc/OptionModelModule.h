// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The option model's module (velmora-option-model): QuantLib's Black formula behind two C
// functions, loaded on first use so that a start-up with the model off never loads QuantLib.
// Both functions take and return what BlackScholesPrice and BlackScholesDelta do.

inline constexpr char OptionModelModuleName[] = "velmora-option-model";
inline constexpr char OptionModelPriceSymbol[] = "velmora_black_scholes_price";
inline constexpr char OptionModelDeltaSymbol[] = "velmora_black_scholes_delta";

using TOptionModelFunction = double (*)(bool call, double S, double K, double T, double r,
                                        double sigma);
