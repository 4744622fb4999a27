// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The header of a quote server's price answer that says the price lags the market, in whole
// minutes ("X-Quote-Delay: 15"); absent for a price in real time. Clients that do not know it
// read the body as always.
inline constexpr char QuoteDelayHeader[] = "X-Quote-Delay";
