// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/AddChainDialog.h"
#include "app/OptionBoardOpening.h"
#include "app/VolatilityFill.h"

class QAction;
class QTableView;
class TGridModel;

// The actions of the grid's context menu, in menu order. The menu is the grid's own action list
// (Qt::ActionsContextMenu): one more item is one more addAction on the grid.
struct TGridMenu {
    // "复制所选行" (Ctrl+C): the header row, then the selected rows, all 16 columns, as
    // tab-separated lines on the clipboard. Nothing happens when no row is selected.
    QAction *CopyRows = nullptr;
    // "导出CSV…": asks for a file name and writes the whole grid there as CSV (GridCsv),
    // replacing an existing file atomically; a file that cannot be written gets a message box
    // naming it and the reason ("保存失败：<path>（<reason>）") and an existing one stays as it was.
    QAction *ExportCsv = nullptr;
    // "加入期权链…": opens the dialog that adds a fund's options of a month (AddChainDialog.h),
    // window-modal, without waiting for it; while it is open the item shows it again.
    QAction *AddChain = nullptr;
    // "波动率…": the selected rows' volatility from history or from the last pass (VolatilityFill.h).
    QAction *VolatilityFill = nullptr;
    // "期权T型报价…" (Ctrl+T): opens the option board (OptionBoardOpening.h).
    QAction *OptionBoard = nullptr;
};

// Gives `view`, which shows `grid`, its context menu and the copy shortcut. The actions are
// children of the view, named actCopyRows, actExportCsv, actAddChain, actOptionBoard and
// actVolatilityFill; `chain` serves the chain's dialog, `volatility` the volatility fill, `board`
// the option board.
TGridMenu AddGridMenu(QTableView *view, const TGridModel &grid, TAddChainDialog::THooks chain,
                      TVolatilityFillHooks volatility, TOptionBoardOpening board);
