// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/CalculateGrid.h"
#include "grid/GridModel.h"
#include "store/uXMLControl.h"

#include <optional>

// Rebuilds the grid for `count` warrants: 16 columns, count + 1 rows, the header row and the
// static columns 0, 1, 2, 3, 7, 14 and 15 from the store's records (StockGridRecord). The
// computed columns keep their texts.
void FillStockGrid(TGridModel &grid, const TLocalSetInfo &store, int count);

// One calculation pass (CalculateRows) over grid rows 1..count with the records 0..count-1 of
// `stocks`, shown in the grid: rewrites columns 0, 2-6 and 8-13 and their typed values. Returns
// true when any row's prices failed the check (the caller then shows PriceWarning).
// Columns 9 "时间价值" and 13 "隐含波动率" show "***" and have no tooltip unless `model` is given.
// Rows of the ETF option rule show their prices (columns 2, 3, 5, 6, 8, 9 and 10) with four
// decimals; rows of a rule without daily limits (Hong Kong) show "—" in columns 4, 5 and 6.
// REQUIRES: the grid holds count + 1 rows of 16 columns.
bool CalculateGrid(TGridModel &grid, TStockTable &stocks, int count,
                   const std::optional<TValuationInputs> &model = std::nullopt,
                   const TOptionLimitOverrides &optionLimits = {});
