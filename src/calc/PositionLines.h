// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/Positions.h"

#include <QList>
#include <QString>
#include <QStringList>

// The positions table as text: each underlying's positions followed by their subtotal, then the
// total: what the window's page "持仓盈亏" shows and `velmora-cli positions` prints. Gains carry
// their sign in the text ("+96.00", "-534.00"), so that colour is never the only carrier; a
// figure that cannot be computed is "—"; a sum that lacks some position's figure ends in "*";
// the sensitivities are empty with the option model off.
enum class TPositionColumn {
    Code, Name, Quantity, Cost, Price, MarketValue, Profit, ProfitPercent, DayProfit, DeltaShares,
    DeltaPerPercent, Gamma, Vega, Theta, Margin, Note,
};
inline constexpr int PositionColumnCount = int(TPositionColumn::Note) + 1;

// "代码", "名称", "数量", "成本价", "最新价", "市值", "浮动盈亏", "盈亏比例", "当日盈亏",
// "Delta(股)", "Delta(元/1%)", "Gamma(股/1%)", "Vega(元/点)", "Theta(元/日)", "保证金", "备注".
QStringList PositionHeader();

struct TPositionLine {
    enum class TKind { Position, Subtotal, Total };
    TKind Kind = TKind::Position;
    int Record = -1;   // a position's store record; -1 on a sum
    bool Called = false; // a bull/bear contract called: the window mutes its line
    QString Underlying; // the underlying's code of a position or subtotal; empty on the total
    QStringList Cells; // PositionColumnCount texts
    // Per cell: 1 a gain, -1 a loss, 0 neither (the cell is coloured by it).
    QList<int> Signs;
};

// "行权价值按行权日收盘价 2.950", "行权价值按到期前五日收盘均价 2.950" (Hong Kong) or
// "行权价值按最新价 2.950（无行权日收盘价）" after "已到期："; an adjusted contract without its unit
// "须填写合约单位"; a bull/bear contract "距收回价 1.79%", or once called "已收回（强制收回事件）：N类无剩余价值"
// (R: "…：剩余价值待发行人厘定"); empty otherwise.
QString PositionNote(const TPosition &position);

// The table's lines; `modelOn` tells an empty sensitivity (model off) from "—".
QList<TPositionLine> PositionLines(const TPositionTable &table, bool modelOn);
