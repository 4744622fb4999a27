// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QList>
#include <QTime>
#include <QtGlobal>

#include <functional>
#include <optional>

// The trading sessions of the markets a row can belong to, in Beijing time (UTC+8, whatever the
// machine's zone): one table in TradingSessions.cpp. Trading days are Monday to Friday; public
// holidays are not known, so a holiday reads as a trading day. A session includes both its ends:
// 09:30:00 and 11:30:00 are in session, 11:30:01 is not.

enum class TMarket {
    ShanghaiShenzhen, // stocks, funds, warrants and ETF options of both mainland exchanges
    HongKong,
};

// Every market of the table, in table order.
QList<TMarket> AllMarkets();

// The market of a row of rule SFLX: its kind's (InstrumentKind.h).
TMarket MarketOfRule(qint32 SFLX);

struct TSession {
    QTime Start;
    QTime End;
};

// The sessions of Market in one trading day, earliest first.
QList<TSession> SessionsOf(TMarket Market);

// What auto-refresh and the price marks read as "now"; tests give a fixed one.
using TClock = std::function<QDateTime()>;
QDateTime SystemClock();

// The same moment as At, expressed in Beijing time (offset +08:00).
QDateTime BeijingTime(const QDateTime &At);
// Time on Day in Beijing.
QDateTime BeijingMoment(const QDate &Day, const QTime &Time);

// Whether the machine's own zone shows the same time as Beijing at At.
bool LocalZoneIsBeijing(const QDateTime &At);

// The session of Market running at At, if any.
std::optional<TSession> SessionAt(TMarket Market, const QDateTime &At);
bool InSession(TMarket Market, const QDateTime &At);

// The start of the first session of Market after At (At itself excluded), in Beijing time.
QDateTime NextSessionStart(TMarket Market, const QDateTime &At);

// The last session of Market that ended before At on At's Beijing day, with its day; nothing
// before the day's first session has ended or on a day without trading.
struct TEndedSession {
    QDateTime Start; // Beijing time
    QDateTime End;
};
std::optional<TEndedSession> LastEndedSession(TMarket Market, const QDateTime &At);
