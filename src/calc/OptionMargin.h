// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Shanghai and Shenzhen exchanges' margin for one short ETF option contract (义务仓保证金):
//   call  [S + max(12 % × U − max(K − U, 0), 7 % × U)] × unit
//   put   min[S + max(12 % × U − max(U − K, 0), 7 % × K), K] × unit
// rounded to 0.01 元. The opening margin takes S = the contract's previous settlement and U = the
// fund's previous close; the maintenance margin, recomputed after the close, the day's settlement
// and close. Brokers add a surcharge of their own, which this does not know.
inline constexpr double MarginRate = 0.12;      // of the fund's price
inline constexpr double MarginFloorRate = 0.07; // of the fund's price (call) or the strike (put)

// REQUIRES: unit > 0. Nothing is checked: not-a-number in, not-a-number out.
double OptionMarginPerContract(bool call, double S, double U, double K, double unit);
