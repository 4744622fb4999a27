// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/WindowVolatilityLookup.h"
#include "grid/GridModel.h"
#include "store/uXMLControl.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QTableView;

// The grid's "波动率…": the volatility (JGBDL) of every selected row at once, written in one
// rewrite of the list file (TLocalSetInfo::SaveVolatilities).

// What a fill writes and why it leaves the other rows.
struct TVolatilityFillPlan {
    QList<TVolatilityWrite> Writes;
    QStringList Reasons; // one line per row or underlying left: "<code>：<why>"
};

// Each of the records at `Indexes` of `Store` gets the implied volatility its grid row (index +
// 1) shows from the last calculation pass, rounded to 0.0001 as shown; a row without one is left
// with its reason ("未按期权模型计算", "隐含波动率无解", "无隐含波动率").
TVolatilityFillPlan ImpliedVolatilityPlan(const TGridModel &Grid, const TLocalSetInfo &Store, const QList<int> &Indexes);

// The status bar's line after a fill: "已以<how>填写 3 行" and, when rows were left,
// "；2 行未改：<reasons joined by "；">"; rows another program removed meanwhile are counted
// ("1 行已被其他程序删除").
QString VolatilityFillSummary(const QString &How, int Written, int Left, const QStringList &Reasons, int Dropped);

struct TVolatilityFillHooks {
    std::function<TWindowVolatilityLookup &()> Lookup; // the window's, made on first use
    std::function<void(const QString &)> ShowStatus;
    std::function<void()> Refill; // shows the table the fill left (the grid and its last pass)
};

// Adds "波动率…" (actVolatilityFill) to `view`'s actions with its two items:
//  - "以历史波动率填写（60日）" (actHistoricalVolatilityFill) fetches the history of each selected
//    row's underlying once (FetchHistoricalVolatilities) and writes each row's 60-day figure;
//  - "以隐含波动率填写" (actImpliedVolatilityFill) writes ImpliedVolatilityPlan.
// Each shows VolatilityFillSummary in the status bar and then Refill. A fill started while the
// history of another is being fetched says so and does nothing.
// REQUIRES: LocalSetInfo exists whenever an item is triggered.
QAction *AddVolatilityFillMenu(QTableView *view, const TGridModel &grid, TVolatilityFillHooks hooks);
