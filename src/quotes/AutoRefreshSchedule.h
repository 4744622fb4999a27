// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/TradingSessions.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <chrono>
#include <map>
#include <optional>

// When automatic refresh asks for prices, by the trading sessions of the markets in the list:
// every Interval while a market is in session, and once more a minute after the end of a session
// in which it was refreshed, so that the closing price arrives. It holds no timer and reads no
// clock: the caller asks at the moments it chooses (its timer, or a test's explicit ticks).
class TAutoRefreshSchedule {
public:
    // REQUIRES: Interval > 0.
    explicit TAutoRefreshSchedule(std::chrono::seconds Interval);

    std::chrono::seconds Interval() const { return m_interval; }

    // The markets among Listed to refresh at Now: those in session, and those owed their closing
    // refresh (their session ended at least a minute before Now, and they were refreshed in it).
    QList<TMarket> Due(const QList<TMarket> &Listed, const QDateTime &Now) const;
    // Records a refresh of Markets that started at Started.
    void Refreshed(const QList<TMarket> &Markets, const QDateTime &Started);

    struct TNext {
        QDateTime At;      // in Beijing time
        bool TradingHours; // a listed market is in session or owed its closing refresh
    };
    // When the next refresh of Listed is due, seen at Now: Interval after the last refresh of a
    // market in session (at once when it was not refreshed in this session yet, or when that
    // moment has passed), the closing refresh when the session ends before that, otherwise the
    // next session's start. Never before Now.
    // REQUIRES: Listed is not empty.
    TNext Next(const QList<TMarket> &Listed, const QDateTime &Now) const;

private:
    // When Market's closing refresh is due, while it is owed at Now.
    std::optional<QDateTime> ClosingRefresh(TMarket Market, const QDateTime &Now) const;
    QDateTime LastRefresh(TMarket Market) const;

    std::chrono::seconds m_interval;
    std::map<TMarket, QDateTime> m_lastRefresh;
};

// The status bar's words for Next seen at Now: "自动刷新：下次 10:41:30" in trading hours,
// "自动刷新：休市中，下次 09:30" otherwise; the weekday comes first when Next is not on Now's
// Beijing day ("下次 周一 09:30"), and "（北京时间）" follows the time when the machine's zone shows
// another time than Beijing's.
QString AutoRefreshStatusText(const TAutoRefreshSchedule::TNext &Next, const QDateTime &Now);
