// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/GridModel.h"
#include "store/uXMLControl.h"

inline constexpr int StockGridColumns = 16;

// Rebuilds the grid for `count` warrants: 16 columns, count + 1 rows, the header row and the
// static columns 0, 1, 2, 3, 7, 14 and 15 from the store. The computed columns keep their texts.
void FillStockGrid(TGridModel &grid, const TLocalSetInfo &store, int count);
