// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AutoRefresh.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

// A busy window is asked again after this long.
constexpr qint64 BusyRetryMs = 1000;
// The timer wakes at least this often to look at the clock, which a suspended machine or a
// changed system time moves without a timer noticing.
constexpr qint64 LongestSleepMs = 60 * 1000;

} // namespace

TAutoRefresh::TAutoRefresh(THooks Hooks, QObject *parent) : QObject(parent), m_hooks(std::move(Hooks)) {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // An early wake-up (the longest sleep) only looks again later.
        if (m_nextRefresh.isValid() && m_clock() < m_nextRefresh)
            WakeAt(m_nextRefresh);
        else
            Tick();
    });
}

void TAutoRefresh::SetInterval(int Seconds) {
    ++m_generation;
    m_timer.stop();
    m_nextRefresh = QDateTime();
    if (Seconds <= 0) {
        m_schedule.reset();
        m_hooks.ShowMarks(std::nullopt);
        m_hooks.ShowStatus(QStringLiteral("自动刷新已关闭"));
        return;
    }
    m_schedule.emplace(std::chrono::seconds(Seconds));
    m_since = m_clock();
    m_timer.start(0);
}

int TAutoRefresh::IntervalSeconds() const {
    return m_schedule ? int(m_schedule->Interval().count()) : 0;
}

std::optional<TPriceMarks::TStaleRule> TAutoRefresh::StaleRule(const QDateTime &Now) const {
    if (!m_schedule)
        return std::nullopt;
    return TPriceMarks::TStaleRule{Now, m_schedule->Interval(), m_since};
}

void TAutoRefresh::Tick() {
    if (!m_schedule) {
        emit Looked();
        return;
    }
    const QDateTime now = m_clock();
    m_hooks.ShowMarks(StaleRule(now));
    if (m_hooks.Busy()) {
        m_timer.start(int(BusyRetryMs));
        emit Looked();
        return;
    }
    QList<TMarket> listed = m_hooks.ListedMarkets();
    const bool listEmpty = listed.isEmpty();
    // An empty list follows every market's hours, so that the status bar still says something.
    if (listEmpty)
        listed = AllMarkets();
    const QList<TMarket> due = m_schedule->Due(listed, now);
    m_listed = listed;
    if (!due.isEmpty()) {
        m_schedule->Refreshed(due, now);
        if (!listEmpty) {
            m_refreshGeneration = m_generation;
            m_hooks.Refresh(due, BeijingTime(now).date());
            return;
        }
    }
    ScheduleNext({});
}

void TAutoRefresh::RefreshEnded(const TRefreshOutcome &Outcome) {
    const int generation = std::exchange(m_refreshGeneration, -1);
    // Switched off or to another interval while the refresh ran: that choice stands.
    if (generation != m_generation) {
        emit Looked();
        return;
    }
    if (!Outcome.Written)
        Pause(QStringLiteral("自动刷新已暂停：价格未能保存，重新选择刷新间隔后继续"));
    else if (!Outcome.Saved)
        Pause(Outcome.Summary + QStringLiteral("；自动刷新已暂停，重新选择刷新间隔后继续"));
    else
        ScheduleNext(Outcome.Summary);
}

void TAutoRefresh::ScheduleNext(const QString &Summary) {
    if (!m_schedule) {
        emit Looked();
        return;
    }
    const QDateTime after = m_clock();
    m_hooks.ShowMarks(StaleRule(after));
    const TAutoRefreshSchedule::TNext next = m_schedule->Next(m_listed, after);
    const QString status = AutoRefreshStatusText(next, after);
    m_hooks.ShowStatus(Summary.isEmpty() ? status : Summary + QStringLiteral("；") + status);
    m_nextRefresh = next.At;
    WakeAt(next.At);
    emit Looked();
}

void TAutoRefresh::WakeAt(const QDateTime &At) {
    const qint64 ms = std::clamp<qint64>(m_clock().msecsTo(At), 0, LongestSleepMs);
    m_timer.start(int(ms));
}

void TAutoRefresh::Pause(const QString &Why) {
    m_schedule.reset();
    m_timer.stop();
    m_nextRefresh = QDateTime();
    m_hooks.ShowMarks(std::nullopt);
    m_hooks.ShowStatus(Why);
    emit Looked();
}
