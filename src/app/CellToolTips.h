// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QModelIndex;
class QTableView;

// The tooltip a grid cell shows: its model's tooltip, led by the cell's whole text when that text
// is wider than the cell ("10009105-50ETF购6月" in a narrow name column); empty when neither.
QString CellToolTip(const QTableView &view, const QModelIndex &index);

// Makes `view` show CellToolTip over its cells instead of the model's tooltip alone.
void ShowWholeTextsInToolTips(QTableView *view);
