// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QDateTime>
#include <QStringList>

// Which months a fund's options may be listed in, and how long Sina's lists of them hold.
//
// The exchanges list four months at a time: this month, next month and the next two quarterly
// months (March, June, September, December). Once this month's contracts have expired (the
// fourth Wednesday), "this month" is the next one: on 2026-03-30 the months are April, May,
// June and September. So a day's listed months are among this month, the two after it and the
// first two quarterly months after those; the lists of the others are empty.

// Those months for the Beijing date Today, YYMM, ascending: 2026-12-16 gives 2612, 2701, 2702,
// 2703, 2706.
QStringList ListedMonthCandidates(const QDate &Today);

// Until when lists fetched at Fetched are kept: the lists change at most once a trading day, so
// until the first session of the next trading day begins (of the same day before its first
// session), in Beijing time.
QDateTime ListsKeptUntil(const QDateTime &Fetched);
