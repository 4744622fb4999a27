// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogs/uSetStockInfo.h"

class QWidget;
class TTermsLookup;
class TVolatilityLookup;

// The message shown instead of the add form when the list already holds its 60 warrants.
QString ListFullMessage();

// What the main window's "新增", "修改", "删除" and "手工改价格" buttons do: opens the editing
// dialog modally over `parent` in `mode` for grid row `selectedRow` (1-based; 0 when no row was
// selected yet, which means the first warrant). The dialog lives for this one call.
//
// Returns true when the dialog closed after a successful save; the caller then rebuilds its
// grid. Returns false when the dialog was left with "退出操作", and when no dialog was shown:
// no store, an empty list for the three modes that need a warrant, or a full list for emAdd
// (after showing ListFullMessage()). A row beyond the list opens its last warrant. `lookup`, when
// given, backs the dialog's "按代码填写"; `volatility`, when given, its "取历史波动率".
bool EditStock(QWidget *parent, TEditMode mode, int selectedRow, TTermsLookup *lookup = nullptr,
               TVolatilityLookup *volatility = nullptr);
