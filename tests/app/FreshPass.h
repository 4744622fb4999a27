// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grid/GridPass.h"
#include "store/uXMLControl.h"

#include <gtest/gtest.h>

// Grid columns 4 to 6 and 8 to 13, which only the calculation pass writes.
inline constexpr int ComputedColumns[] = {4, 5, 6, 8, 9, 10, 11, 12, 13};

// Expects the computed columns of `shown` to be what a fresh pass over the store's rows gives now
// (the option model off), row by row.
inline void ExpectTheComputedColumnsOfAFreshPass(const TGridModel &shown) {
    TGridModel fresh;
    FillStockGrid(fresh, *LocalSetInfo, LocalSetInfo->Count);
    CalculateGrid(fresh, LocalSetInfo->Stocks, LocalSetInfo->Count);
    ASSERT_EQ(shown.RowCount(), fresh.RowCount());
    for (int row = 1; row < fresh.RowCount(); ++row)
        for (int col : ComputedColumns)
            EXPECT_EQ(shown.Cell(col, row), fresh.Cell(col, row)) << "row " << row << " col " << col;
}
