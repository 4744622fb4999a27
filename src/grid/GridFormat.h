// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/RowCalculation.h"
#include "grid/GridValues.h"
#include "store/StockGrid.h"

#include <QString>

// The one place where the grid's typed values become its texts, for the window, the CLI and the
// CSV export alike.

// The figure's text in a row of rule `rule`: a price with the row's decimals ("0.000", "0.0000"
// for a rule whose tick is 0.0001), a percentage ("0.00%"), or "***" (no value), "—" (no daily
// limit), "无解" (no solution).
QString RowFigureText(const TFigure &figure, TFigureKind kind, qint32 rule);
// The places after the decimal point of the prices of a row of rule `rule`: 3, or 4 for a rule
// whose tick is 0.0001.
int RowPriceDecimals(qint32 rule);

// A price of a row of rule `rule`.
QString PriceText(double price, qint32 rule);

// The index column: the row's number.
QString IndexText(int row);

// The record's static columns: "code-name", "code---name" and the rule's name.
QString WarrantNameText(const TStockGridRecord &record);
QString StockInfoText(const TStockGridRecord &record);
QString MethodText(qint32 rule);

// A price cell's tooltip after the refresh's mark: "更新于 HH:MM:SS" (then "；行情约延迟15分钟"
// when the server said the price lags by 15 minutes), "未更新：<reason>" (then "；上次更新 HH:MM"
// when the price ever arrived), or the stale text "未更新：超过两个刷新间隔没有新价格（上次更新
// HH:MM:SS）" followed by "；<reason>" when the last request failed; empty without a mark. Times
// are Beijing time like the status bar's: with the date ("12-31 15:00:03") when not of the mark's
// Now's Beijing day, followed by "（北京时间）" when the machine's zone is another. A mark with the
// price's own time, as the quote server said it, ends "；行情时间 2026-12-31 15:00:03", always with
// its date: a close fetched on a holiday or a weekend says so, and is not muted for it.
QString PriceMarkToolTip(const TPriceMarkState &mark);
// Whether the mark mutes the price: it is stale, or the last request failed.
bool PriceMarkMutes(const TPriceMarkState &mark);
