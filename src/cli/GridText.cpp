// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/GridText.h"

#include "grid/GridExport.h"

QString GridLine(const TGridModel &grid, int row, const QString &last) {
    return TabSeparatedLine(GridRowCells(grid, row) << last);
}
