// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/GridPass.h"

#include "store/StockGrid.h"

#include <algorithm>
#include <utility>

void FillStockGrid(TGridModel &grid, const TLocalSetInfo &store, int count) {
    const TGridModel::TChangeBatch batch(grid);
    grid.SetColCount(StockGridColumns);
    grid.SetRowCount(count + 1);
    for (int col = 0; col < StockGridColumns; ++col)
        grid.SetCell(col, 0, ColumnTitle(TGridColumn(col)));
    for (int row = 1; row <= count; ++row)
        grid.ShowRecord(row, StockGridRecord(store.Stocks[row - 1]));
}

bool CalculateGrid(TGridModel &grid, TStockTable &stocks, int count,
                   const std::optional<TValuationInputs> &model,
                   const TOptionLimitOverrides &optionLimits) {
    // Never beyond the grid, whatever the caller passes.
    count = std::min(count, grid.RowCount() - 1);
    TCalculationPass pass = CalculateRows(stocks, count, model, optionLimits);
    const int rows = static_cast<int>(pass.Rows.size());
    {
        const TGridModel::TChangeBatch batch(grid);
        for (int r = 1; r <= rows; ++r)
            grid.ShowCalculation(r, std::move(pass.Rows[size_t(r - 1)]), stocks[r - 1]);
    }
    // The index cells take their colour from PriceValid, which the texts do not carry: tell the
    // views to repaint them even where the row number is unchanged.
    if (rows > 0)
        emit grid.headerDataChanged(Qt::Vertical, 0, rows - 1);
    return pass.PriceWarning;
}
