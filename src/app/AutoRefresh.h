// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quotes/AutoRefreshSchedule.h"
#include "quotes/PriceMarks.h"
#include "common/TradingSessions.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

// Automatic refresh in trading hours: while a listed row's market is in session, a refresh of the
// rows whose market is in session (or owed its closing refresh) every interval, each followed by
// the calculation pass, as TAutoRefreshSchedule decides. It never starts while the window is busy
// (a refresh runs, a modal window is open): it tries again a second later. After each look at
// the clock the status bar says when the next refresh comes ("…；自动刷新：下次 10:41:30",
// "自动刷新：休市中，下次 09:30"), and the price marks are shown with the stale rule of the
// interval. The window does the work through hooks.
class TAutoRefresh final : public QObject {
    Q_OBJECT

public:
    struct TRefreshOutcome {
        QString Summary;  // the refresh's summary line
        bool Saved = true; // false: the list file refused the prices
        bool Written = true; // false: the list file could not be written (its error was shown)
    };
    struct THooks {
        std::function<bool()> Busy;
        // The markets of the rows in the list.
        std::function<QList<TMarket>()> ListedMarkets;
        // Starts the refresh of the rows of Markets, which runs the calculation pass valued at
        // Today once it has ended and then tells RefreshEnded.
        std::function<void(const QList<TMarket> &Markets, const QDate &Today)> Refresh;
        std::function<void(const QString &)> ShowStatus;
        // Shows every row's price marks judged by Rule (none: automatic refresh is off).
        std::function<void(const std::optional<TPriceMarks::TStaleRule> &Rule)> ShowMarks;
    };

    explicit TAutoRefresh(THooks Hooks, QObject *parent = nullptr);

    // The clock it reads; the system's unless a test sets another.
    void SetClock(TClock Clock) { m_clock = std::move(Clock); }

    // Seconds between two refreshes; 0 switches automatic refresh off. Either way the schedule
    // starts anew, and the first look at the clock comes at once, from the event loop.
    void SetInterval(int Seconds);
    int IntervalSeconds() const;

    // Looks at the clock: starts the refresh of what is due, and once it has ended (RefreshEnded)
    // says so and sets its timer for the next look; Looked says the look is done. Its timer
    // calls it; tests call it directly with their clock. A list file that cannot be written or
    // saved pauses automatic refresh until an interval is chosen again.
    void Tick();
    // The end of the refresh the Refresh hook started.
    void RefreshEnded(const TRefreshOutcome &Outcome);

    // When the next refresh is due, as the status bar says it; invalid while off or paused.
    QDateTime NextRefresh() const { return m_nextRefresh; }

signals:
    // A look at the clock is done: what it refreshed has ended, the status bar says when the
    // next comes (or why it paused); also after a look that found it off or the window busy.
    void Looked();

private:
    // Says the summary and when the next refresh comes, and sets the timer for it.
    void ScheduleNext(const QString &Summary);
    void Pause(const QString &Why);
    void WakeAt(const QDateTime &At);
    std::optional<TPriceMarks::TStaleRule> StaleRule(const QDateTime &Now) const;

    THooks m_hooks;
    TClock m_clock = SystemClock;
    std::optional<TAutoRefreshSchedule> m_schedule; // none: off or paused
    int m_generation = 0; // counts SetInterval calls, so a refresh knows it was switched meanwhile
    QDateTime m_since;     // when automatic refresh was switched on
    QDateTime m_nextRefresh;
    QList<TMarket> m_listed; // of the look whose refresh runs
    int m_refreshGeneration = -1; // the SetInterval calls when it began; -1: none runs
    QTimer m_timer;
};
