// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/StockInfo.h"

class TGridModel;
class TPriceMarks;

// How the window carries what it shows across a list file read again after a change.

// Whether the two tables list the same warrants, in the same rows, with the same terms and
// prices as the list file writes them (each number in its text there): a table read back from a
// file the window wrote itself is the same as the table it wrote, whatever digits beyond the
// file's fifteen the table held.
bool SameListing(const TStockTable &a, int aCount, const TStockTable &b, int bCount);

// The row (1-based) of `stocks` that holds `warrant` (its warrant and stock codes), the one
// nearest row `nearRow` when several do; 0 when none does.
int RowOfWarrant(const TStockTable &stocks, int count, const TStockInfo &warrant, int nearRow);

// Where row `row` (1-based) of `before` went in `after`: the row that holds its warrant now
// (RowOfWarrant), or, when none does, the same row as far as `after` reaches; 0 stays 0.
int FollowedRow(const TStockTable &before, int beforeCount, const TStockTable &after, int afterCount,
                int row);

// Whether a calculation pass has filled any of grid rows 1..count.
bool GridShowsCalculation(const TGridModel &grid, int count);

// Forgets the marks of the prices that changed from `before` to `after` and of the warrants
// `after` no longer lists; the marks of the prices kept stay with their warrants.
void KeepMarksOfKeptPrices(TPriceMarks &marks, const TStockTable &before, int beforeCount,
                           const TStockTable &after, int afterCount);
