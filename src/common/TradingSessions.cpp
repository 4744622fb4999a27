// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TradingSessions.h"

#include "common/InstrumentKind.h"

#include <QTimeZone>

namespace {

constexpr int BeijingOffsetSeconds = 8 * 3600;

struct TMarketSessions {
    TMarket Market;
    QList<TSession> Sessions;
};

const QList<TMarketSessions> &SessionTable() {
    static const QList<TMarketSessions> table = {
        {TMarket::ShanghaiShenzhen, {{QTime(9, 30), QTime(11, 30)}, {QTime(13, 0), QTime(15, 0)}}},
        {TMarket::HongKong, {{QTime(9, 30), QTime(12, 0)}, {QTime(13, 0), QTime(16, 0)}}},
    };
    return table;
}

bool IsTradingDay(const QDate &day) {
    return day.dayOfWeek() <= 5;
}

} // namespace

QList<TMarket> AllMarkets() {
    QList<TMarket> markets;
    for (const TMarketSessions &entry : SessionTable())
        markets << entry.Market;
    return markets;
}

TMarket MarketOfRule(qint32 SFLX) {
    return KindOf(SFLX).Market;
}

QList<TSession> SessionsOf(TMarket Market) {
    for (const TMarketSessions &entry : SessionTable())
        if (entry.Market == Market)
            return entry.Sessions;
    return {};
}

QDateTime SystemClock() {
    return QDateTime::currentDateTime();
}

QDateTime BeijingTime(const QDateTime &At) {
    return At.toTimeZone(QTimeZone(BeijingOffsetSeconds));
}

QDateTime BeijingMoment(const QDate &Day, const QTime &Time) {
    return QDateTime(Day, Time, QTimeZone(BeijingOffsetSeconds));
}

bool LocalZoneIsBeijing(const QDateTime &At) {
    return At.toLocalTime().offsetFromUtc() == BeijingOffsetSeconds;
}

std::optional<TSession> SessionAt(TMarket Market, const QDateTime &At) {
    const QDateTime beijing = BeijingTime(At);
    if (!IsTradingDay(beijing.date()))
        return std::nullopt;
    const QTime time = beijing.time();
    for (const TSession &session : SessionsOf(Market))
        if (session.Start <= time && time <= session.End)
            return session;
    return std::nullopt;
}

bool InSession(TMarket Market, const QDateTime &At) {
    return SessionAt(Market, At).has_value();
}

QDateTime NextSessionStart(TMarket Market, const QDateTime &At) {
    const QDateTime beijing = BeijingTime(At);
    const QList<TSession> sessions = SessionsOf(Market);
    // A week holds five trading days, so eight days always reach the next session.
    for (int days = 0; days <= 8 && !sessions.isEmpty(); ++days) {
        const QDate day = beijing.date().addDays(days);
        if (!IsTradingDay(day))
            continue;
        for (const TSession &session : sessions) {
            const QDateTime start = BeijingMoment(day, session.Start);
            if (start > beijing)
                return start;
        }
    }
    return {};
}

std::optional<TEndedSession> LastEndedSession(TMarket Market, const QDateTime &At) {
    const QDateTime beijing = BeijingTime(At);
    if (!IsTradingDay(beijing.date()))
        return std::nullopt;
    const QList<TSession> sessions = SessionsOf(Market);
    for (auto session = sessions.crbegin(); session != sessions.crend(); ++session) {
        const QDateTime end = BeijingMoment(beijing.date(), session->End);
        if (end < beijing)
            return TEndedSession{BeijingMoment(beijing.date(), session->Start), end};
    }
    return std::nullopt;
}
