// SPDX-License-Identifier: GPL-3.0-or-later
#include "GridText.h"

#include "GridExport.h"

QString GridLine(const TGridModel &grid, int row, const QString &last) {
    return TabSeparatedLine(GridRowCells(grid, row) << last);
}
