// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/TradingSessions.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// "yyyy-MM-dd HH:mm:ss" in Beijing time. 2026-12-14 is a Monday.
QDateTime Beijing(const char *text) {
    const QDateTime local = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return BeijingMoment(local.date(), local.time());
}

struct SessionCase {
    const char *name;
    TMarket market;
    QDateTime at;
    bool inSession;
};

void PrintTo(const SessionCase &c, std::ostream *os) { *os << c.name; }

class TradingSessionsTest : public testing::TestWithParam<SessionCase> {};

TEST_P(TradingSessionsTest, aMarketIsInSessionBetweenBothEndsOfItsSessionsOnWeekdays) {
    EXPECT_EQ(InSession(GetParam().market, GetParam().at), GetParam().inSession);
}

constexpr TMarket Mainland = TMarket::ShanghaiShenzhen;
constexpr TMarket HongKong = TMarket::HongKong;

INSTANTIATE_TEST_SUITE_P(
    Edges, TradingSessionsTest,
    testing::Values(
        SessionCase{"MainlandBeforeTheOpen", Mainland, Beijing("2026-12-16 09:29:59"), false},
        SessionCase{"MainlandAtTheOpen", Mainland, Beijing("2026-12-16 09:30:00"), true},
        SessionCase{"MainlandAtTheMorningsEnd", Mainland, Beijing("2026-12-16 11:30:00"), true},
        SessionCase{"MainlandAfterTheMorningsEnd", Mainland, Beijing("2026-12-16 11:30:01"), false},
        SessionCase{"MainlandAtNoon", Mainland, Beijing("2026-12-16 12:00:00"), false},
        SessionCase{"MainlandBeforeTheAfternoon", Mainland, Beijing("2026-12-16 12:59:00"), false},
        SessionCase{"MainlandAtTheAfternoonsStart", Mainland, Beijing("2026-12-16 13:00:00"), true},
        SessionCase{"MainlandAtTheClose", Mainland, Beijing("2026-12-16 15:00:00"), true},
        SessionCase{"MainlandAfterTheClose", Mainland, Beijing("2026-12-16 15:00:01"), false},
        SessionCase{"MainlandAtFour", Mainland, Beijing("2026-12-16 16:00:00"), false},
        SessionCase{"MainlandOnSaturday", Mainland, Beijing("2026-12-19 10:00:00"), false},
        SessionCase{"MainlandOnSunday", Mainland, Beijing("2026-12-20 10:00:00"), false},
        SessionCase{"HongKongBeforeTheOpen", HongKong, Beijing("2026-12-16 09:29:59"), false},
        SessionCase{"HongKongAtTheOpen", HongKong, Beijing("2026-12-16 09:30:00"), true},
        SessionCase{"HongKongAfterHalfPastEleven", HongKong, Beijing("2026-12-16 11:30:01"), true},
        SessionCase{"HongKongAtNoon", HongKong, Beijing("2026-12-16 12:00:00"), true},
        SessionCase{"HongKongBeforeTheAfternoon", HongKong, Beijing("2026-12-16 12:59:00"), false},
        SessionCase{"HongKongAtTheClose", HongKong, Beijing("2026-12-16 16:00:00"), true},
        SessionCase{"HongKongAfterTheClose", HongKong, Beijing("2026-12-16 16:00:01"), false},
        SessionCase{"HongKongOnSaturday", HongKong, Beijing("2026-12-19 10:00:00"), false},
        // The same moments told in other zones: Beijing's clock decides.
        SessionCase{"OpenToldInUtc", Mainland, QDateTime(QDate(2026, 12, 16), QTime(1, 30), QTimeZone::utc()), true},
        SessionCase{"FridayEveningInNewYorkIsSaturdayInBeijing", Mainland,
                    QDateTime(QDate(2026, 12, 18), QTime(21, 30), QTimeZone(-5 * 3600)), false}),
    [](const auto &info) { return std::string(info.param.name); });

struct NextStartCase {
    const char *name;
    TMarket market;
    QDateTime at;
    QDateTime nextStart;
};

void PrintTo(const NextStartCase &c, std::ostream *os) { *os << c.name; }

class NextSessionStartTest : public testing::TestWithParam<NextStartCase> {};

TEST_P(NextSessionStartTest, isTheFirstStartAfterTheMomentOnAWeekday) {
    EXPECT_EQ(NextSessionStart(GetParam().market, GetParam().at), GetParam().nextStart);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, NextSessionStartTest,
    testing::Values(
        NextStartCase{"EarlyMorning", Mainland, Beijing("2026-12-16 08:00:00"), Beijing("2026-12-16 09:30:00")},
        NextStartCase{"AtTheOpenItself", Mainland, Beijing("2026-12-16 09:30:00"), Beijing("2026-12-16 13:00:00")},
        NextStartCase{"Lunch", HongKong, Beijing("2026-12-16 12:30:00"), Beijing("2026-12-16 13:00:00")},
        NextStartCase{"Evening", Mainland, Beijing("2026-12-16 20:00:00"), Beijing("2026-12-17 09:30:00")},
        NextStartCase{"FridayAfterTheClose", HongKong, Beijing("2026-12-18 16:00:01"), Beijing("2026-12-21 09:30:00")},
        NextStartCase{"Saturday", Mainland, Beijing("2026-12-19 10:00:00"), Beijing("2026-12-21 09:30:00")}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
