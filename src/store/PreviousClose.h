// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/StockInfo.h"

// Whether the list keeps the warrant's previous close ZRSPJ for `stock`, and the refresh asks it:
// a held row (CCSL not 0) of a kind without limit bases. It is the base of that row's day P&L; an
// option's is its previous settlement HYQJSJ, which the row keeps already, and a watched row has
// no P&L to take it for.
bool KeepsPreviousClose(const TStockInfo &stock);
