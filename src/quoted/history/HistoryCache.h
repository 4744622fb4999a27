// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/DailyClose.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

// The moment a market's daily bar is final: its close, 15:00 Beijing time in Shanghai and
// Shenzhen ("sh", "sz"), 16:00 in Hong Kong ("hk"), same offset from UTC (+8, no summer time).
// The first such close after Moment, on a weekday (holidays are not known here: a day without
// trading only makes the next fetch come a day early).
QDateTime NextMarketClose(const QString &Market, const QDateTime &Moment);
// Closes without a last bar dated Now's day in Beijing time while that day's close is still
// to come: until then its close is only the latest price.
void DropUnfinishedDay(const QString &Market, const QDateTime &Now, std::vector<TDailyClose> &Closes);

// The daily histories fetched, one file per symbol in Folder, each kept until the next close
// after it was fetched: Eastmoney cuts off addresses that ask too often, and neither
// backward-adjusted nor unadjusted bars of past days change, so a day's answer stays right until
// a new bar comes.
class THistoryCache {
public:
    struct TEntry {
        QString Source;                  // the service that gave it
        int Asked = 0;                   // the number of days asked (more than Closes when it has fewer)
        QDateTime ValidUntil;            // the next close after it was fetched
        std::vector<TDailyClose> Closes; // oldest first
    };

    // Folder: created (owner-only) on the first write.
    explicit THistoryCache(QString Folder);

    // $XDG_CACHE_HOME/velmora/history.
    static QString DefaultFolder();

    // The entry of Symbol (a gateway symbol, "510050.ss", or one with a suffix of letters naming
    // another adjustment's entry, "510050.ss-none") still valid at Now that holds the last Days
    // closes; nothing when there is none, it is outdated or unreadable.
    std::optional<TEntry> Read(const QString &Symbol, int Days, const QDateTime &Now) const;
    // Replaces the entry of Symbol; an empty string, else why it could not be written.
    QString Write(const QString &Symbol, const TEntry &Entry) const;

private:
    QString FilePath(const QString &Symbol) const;

    QString m_folder;
};
