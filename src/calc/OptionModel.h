// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Black-Scholes-Merton model of one European option on a stock that pays no dividend: stock
// price S, strike K, T years to exercise, continuously compounded rate r, yearly volatility
// sigma. Prices are per option (one share); a warrant of exercise ratio A is worth A times as
// much. QuantLib's Black formula does the work, in the module velmora-option-model, which the
// first call loads (see OptionModelModule.h): a process that never values a warrant never loads
// QuantLib.

#include <QString>

// Loads the module if it is not loaded yet; empty when the model can be used, else why not, naming
// the module's file ("找不到模块文件 …/lib/velmora/modules/velmora-option-model.so"). Without it both
// functions below give not-a-number.
QString OptionModelError();

// The model price; for sigma = 0 the discounted exercise value max(F - K, 0) e^(-rT) of a call,
// max(K - F, 0) e^(-rT) of a put, with F = S e^(rT). Not-a-number for inputs the model refuses.
// REQUIRES: S > 0, K > 0, T > 0.
double BlackScholesPrice(bool call, double S, double K, double T, double r, double sigma);

// dPrice/dS: N(d1) for a call, N(d1) - 1 for a put. Not-a-number for inputs the model refuses.
// REQUIRES: as BlackScholesPrice.
double BlackScholesDelta(bool call, double S, double K, double T, double r, double sigma);

// The sensitivities of one option's model price, per share of the option (a warrant of ratio A,
// or a Hong Kong warrant of A = 1 / entitlement shares, moves A times as much; a contract its
// unit times, a position its signed quantity times more: ScaledGreeks):
struct TOptionGreeks {
    double Delta = 0; // per 1 元 of the underlying
    double Gamma = 0; // change of Delta per 1 元 of the underlying
    double Vega = 0;  // per volatility point (sigma + 0.01)
    double Theta = 0; // per calendar day (T - 1/365); negative for a long option as a rule
    double Rho = 0;   // per percentage point of the rate (r + 0.01)
};
// All five not-a-number for inputs the model refuses. REQUIRES: as BlackScholesPrice.
TOptionGreeks BlackScholesGreeks(bool call, double S, double K, double T, double r, double sigma);
// Every sensitivity times Factor (A per warrant, the unit per contract, the quantity per position).
TOptionGreeks ScaledGreeks(const TOptionGreeks &Greeks, double Factor);
