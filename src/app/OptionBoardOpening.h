// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/OptionBoardWindow.h"

#include <QPointer>

// How the grid's "期权T型报价…" (Ctrl+T) opens the board: of the selected row's fund and month
// when the row is an ETF option, else of 510050's nearest month.
struct TOptionBoardOpening {
    TOptionBoardWindow::THooks Board;
    // The row selected in the grid; null when none is.
    std::function<const TStockInfo *()> SelectedRow;
};

// The fund and month (YYMM, empty for the nearest) the board opens on for `selected`.
std::pair<QString, QString> OptionBoardChoice(const TStockInfo *selected);

// Opens a board window over `mainWindow` (a top-level window of its own, deleted on close),
// replacing the one `open` holds.
void OpenOptionBoard(QWidget *mainWindow, const TOptionBoardOpening &opening, QPointer<TOptionBoardWindow> &open);
