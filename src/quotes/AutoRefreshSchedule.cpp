// SPDX-License-Identifier: GPL-3.0-or-later
#include "quotes/AutoRefreshSchedule.h"

namespace {

// The closing price is asked for this long after a session's end.
constexpr qint64 ClosingDelaySeconds = 60;

QString WeekdayName(const QDate &day) {
    static const QString names[] = {QStringLiteral("周一"), QStringLiteral("周二"),
                                    QStringLiteral("周三"), QStringLiteral("周四"),
                                    QStringLiteral("周五"), QStringLiteral("周六"),
                                    QStringLiteral("周日")};
    return names[day.dayOfWeek() - 1];
}

} // namespace

TAutoRefreshSchedule::TAutoRefreshSchedule(std::chrono::seconds Interval) : m_interval(Interval) {}

QDateTime TAutoRefreshSchedule::LastRefresh(TMarket Market) const {
    const auto found = m_lastRefresh.find(Market);
    return found == m_lastRefresh.end() ? QDateTime() : found->second;
}

std::optional<QDateTime> TAutoRefreshSchedule::ClosingRefresh(TMarket Market,
                                                              const QDateTime &Now) const {
    const std::optional<TEndedSession> ended = LastEndedSession(Market, Now);
    const QDateTime last = LastRefresh(Market);
    if (!ended || !last.isValid() || last < ended->Start || last > ended->End)
        return std::nullopt;
    return ended->End.addSecs(ClosingDelaySeconds);
}

QList<TMarket> TAutoRefreshSchedule::Due(const QList<TMarket> &Listed, const QDateTime &Now) const {
    QList<TMarket> due;
    for (const TMarket market : AllMarkets()) {
        if (!Listed.contains(market))
            continue;
        const std::optional<QDateTime> closing = ClosingRefresh(market, Now);
        if (InSession(market, Now) || (closing && *closing <= Now))
            due << market;
    }
    return due;
}

void TAutoRefreshSchedule::Refreshed(const QList<TMarket> &Markets, const QDateTime &Started) {
    for (const TMarket market : Markets)
        m_lastRefresh[market] = Started;
}

TAutoRefreshSchedule::TNext TAutoRefreshSchedule::Next(const QList<TMarket> &Listed,
                                                       const QDateTime &Now) const {
    TNext next{QDateTime(), false};
    for (const TMarket market : Listed) {
        QDateTime at;
        if (const std::optional<TSession> session = SessionAt(market, Now)) {
            next.TradingHours = true;
            const QDate day = BeijingTime(Now).date();
            const QDateTime start = BeijingMoment(day, session->Start);
            const QDateTime end = BeijingMoment(day, session->End);
            const QDateTime last = LastRefresh(market);
            at = last.isValid() && last >= start ? last.addSecs(m_interval.count()) : Now;
            if (at > end)
                at = end.addSecs(ClosingDelaySeconds);
        } else if (const std::optional<QDateTime> closing = ClosingRefresh(market, Now)) {
            next.TradingHours = true;
            at = *closing;
        } else {
            at = NextSessionStart(market, Now);
        }
        at = qMax(at, Now);
        if (!next.At.isValid() || at < next.At)
            next.At = at;
    }
    next.At = BeijingTime(next.At);
    return next;
}

QString AutoRefreshStatusText(const TAutoRefreshSchedule::TNext &Next, const QDateTime &Now) {
    const QDateTime at = BeijingTime(Next.At);
    QString when = at.toString(Next.TradingHours ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
    if (at.date() != BeijingTime(Now).date())
        when = WeekdayName(at.date()) + u' ' + when;
    if (!LocalZoneIsBeijing(Now))
        when += QStringLiteral("（北京时间）");
    return Next.TradingHours ? QStringLiteral("自动刷新：下次 %1").arg(when)
                             : QStringLiteral("自动刷新：休市中，下次 %1").arg(when);
}
