// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/uXMLControl.h"

#include <QString>

// What two programs sharing one list file do to it in the sharing test, each in its own process
// (store_sharing_child), each on a store it loaded once at the start, as the window keeps one.
//
// The list they start from: ten kept warrants 800000..800009 and, between and after them, as
// many doomed ones 900000.. as rounds are run, all on the underlying 600000 with no price.
enum class TSharingRole {
    Add,    // adds the warrants 7<id><round>, one per round
    Remove, // removes one doomed warrant per round
    Edit,   // sets the cost of 800000 to the round's number (from 1), the form's "修改"
    Prices, // writes every listed warrant's price PriceFor(code, round), one group per round
};

inline constexpr int SharedListKept = 10;
inline constexpr int SharingRounds = 15;

// Writes the starting list to `path`.
void WriteSharedList(const QString &path);
// A warrant of the test's lists with code `code`.
TStockInfo SharedWarrant(const QString &code);
// The code the adding program `id` adds in `round`.
QString AddedCode(int id, int round);
// The price the price-writing program writes for `code` in `round`: its whole part is the code,
// so that a price in another warrant's row shows.
double PriceFor(const QString &code, int round);

// Runs SharingRounds rounds of `role` on `store`; false when one of its store operations was
// refused.
bool RunSharingRounds(TLocalSetInfo &store, TSharingRole role, int id);
