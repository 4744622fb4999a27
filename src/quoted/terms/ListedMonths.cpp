// SPDX-License-Identifier: GPL-3.0-or-later
#include "quoted/terms/ListedMonths.h"

#include "common/TradingSessions.h"

namespace {

constexpr int QuarterlyMonthsAfter = 2;
constexpr int MonthsFromToday = 3; // this month and the two after it

QString MonthText(const QDate &month) {
    return month.toString(QStringLiteral("yyMM"));
}

} // namespace

QStringList ListedMonthCandidates(const QDate &Today) {
    const QDate first(Today.year(), Today.month(), 1);
    QStringList months;
    for (int i = 0; i < MonthsFromToday; ++i)
        months << MonthText(first.addMonths(i));
    QDate month = first.addMonths(MonthsFromToday);
    for (int found = 0; found < QuarterlyMonthsAfter; month = month.addMonths(1))
        if (month.month() % 3 == 0) {
            months << MonthText(month);
            ++found;
        }
    return months;
}

QDateTime ListsKeptUntil(const QDateTime &Fetched) {
    const QTime dayStart = SessionsOf(TMarket::ShanghaiShenzhen).first().Start;
    QDateTime start = NextSessionStart(TMarket::ShanghaiShenzhen, Fetched);
    while (start.isValid() && start.time() != dayStart)
        start = NextSessionStart(TMarket::ShanghaiShenzhen, start);
    return start;
}
