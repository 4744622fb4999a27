// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>

class QStatusBar;
class TLocalSetInfo;

// What the status bar tells a list that holds no contract of today: every row's exercise date lies
// before `today` (the built-in list of a fresh start), or the list is empty. It says how to get
// today's contracts: "加入期权链…" in the grid's menu, or velmora-cli add --chain with this month.
// Empty for a list with a row not yet expired.
QString ListHint(const TLocalSetInfo &store, const QDate &today);

// Shows ListHint in `bar` when it differs from the hint shown last (at the first fill, or once the
// last row has expired or gone), and clears the bar when it still shows a hint that no longer
// holds; any other message stays.
void ShowListHint(QStatusBar &bar, const TLocalSetInfo &store, const QDate &today);
