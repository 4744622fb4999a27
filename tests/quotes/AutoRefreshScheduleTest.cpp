// SPDX-License-Identifier: GPL-3.0-or-later
#include "quotes/AutoRefreshSchedule.h"
#include "ScopedZone.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

// "yyyy-MM-dd HH:mm:ss" in Beijing time. 2026-12-16 is a Wednesday.
QDateTime Beijing(const char *text) {
    const QDateTime local =
        QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return BeijingMoment(local.date(), local.time());
}

constexpr TMarket Mainland = TMarket::ShanghaiShenzhen;
constexpr TMarket HongKong = TMarket::HongKong;

// One look at the clock: what is due then (and counted as refreshed at that moment), and when
// the next refresh comes, seen just after.
struct Step {
    const char *at;
    QList<TMarket> due;
    const char *next;
    bool tradingHours;
};

// Drives a schedule through Steps, each step's moment given as the clock.
void RunSteps(TAutoRefreshSchedule &schedule, const QList<TMarket> &listed, const std::vector<Step> &steps) {
    for (const Step &step : steps) {
        const QDateTime now = Beijing(step.at);
        const QList<TMarket> due = schedule.Due(listed, now);
        EXPECT_EQ(due, step.due) << "at " << step.at;
        schedule.Refreshed(due, now);
        const TAutoRefreshSchedule::TNext next = schedule.Next(listed, now);
        EXPECT_EQ(next.At, Beijing(step.next)) << "at " << step.at << ": "
                                               << next.At.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(next.TradingHours, step.tradingHours) << "at " << step.at;
    }
}

TEST(AutoRefreshScheduleTest, aDayOfBothMarketsRefreshesEachInItsSessionsAndOnceAfterEachClose) {
    TAutoRefreshSchedule schedule(30s);
    RunSteps(schedule, {Mainland, HongKong},
        {
            {"2026-12-16 09:00:00", {}, "2026-12-16 09:30:00", false},
            {"2026-12-16 09:30:00", {Mainland, HongKong}, "2026-12-16 09:30:30", true},
            {"2026-12-16 09:30:30", {Mainland, HongKong}, "2026-12-16 09:31:00", true},
            // The mainland's morning ends before the next interval: its closing refresh comes
            // a minute after 11:30; Hong Kong trades on.
            {"2026-12-16 11:29:50", {Mainland, HongKong}, "2026-12-16 11:30:20", true},
            {"2026-12-16 11:30:20", {HongKong}, "2026-12-16 11:30:50", true},
            {"2026-12-16 11:30:50", {HongKong}, "2026-12-16 11:31:00", true},
            {"2026-12-16 11:31:00", {Mainland, HongKong}, "2026-12-16 11:31:30", true},
            {"2026-12-16 11:31:30", {HongKong}, "2026-12-16 11:32:00", true},
            {"2026-12-16 11:59:50", {HongKong}, "2026-12-16 12:01:00", true},
            {"2026-12-16 12:01:00", {HongKong}, "2026-12-16 13:00:00", false},
            {"2026-12-16 13:00:00", {Mainland, HongKong}, "2026-12-16 13:00:30", true},
            // A look that comes late (the window was busy) refreshes at once and counts on
            // from then.
            {"2026-12-16 13:05:10", {Mainland, HongKong}, "2026-12-16 13:05:40", true},
            {"2026-12-16 14:59:50", {Mainland, HongKong}, "2026-12-16 15:00:20", true},
            {"2026-12-16 15:00:20", {HongKong}, "2026-12-16 15:00:50", true},
            {"2026-12-16 15:00:50", {HongKong}, "2026-12-16 15:01:00", true},
            {"2026-12-16 15:01:00", {Mainland, HongKong}, "2026-12-16 15:01:30", true},
            {"2026-12-16 15:59:40", {HongKong}, "2026-12-16 16:01:00", true},
            // A busy window delays the closing refresh: it is still owed, then done.
            {"2026-12-16 16:07:00", {HongKong}, "2026-12-17 09:30:00", false},
        });
}

TEST(AutoRefreshScheduleTest, afterFridaysCloseTheNextRefreshIsMondaysOpen) {
    TAutoRefreshSchedule schedule(10s);
    RunSteps(schedule, {Mainland},
        {
            {"2026-12-18 14:59:55", {Mainland}, "2026-12-18 15:01:00", true},
            {"2026-12-18 15:00:00", {Mainland}, "2026-12-18 15:01:00", true},
            {"2026-12-18 15:01:00", {Mainland}, "2026-12-21 09:30:00", false},
            {"2026-12-19 10:00:00", {}, "2026-12-21 09:30:00", false},
        });
}

TEST(AutoRefreshScheduleTest, switchedOnInSessionItRefreshesAtOnceAndOwesNoCloseItDidNotSee) {
    TAutoRefreshSchedule schedule(60s);
    RunSteps(schedule, {HongKong},
        {
            {"2026-12-16 15:59:30", {HongKong}, "2026-12-16 16:01:00", true},
        });
    TAutoRefreshSchedule late(60s);
    RunSteps(late, {HongKong},
        {
            {"2026-12-16 16:00:30", {}, "2026-12-17 09:30:00", false},
        });
}

struct StatusCase {
    const char *name;
    const char *zone;
    const char *now;
    const char *next;
    bool tradingHours;
    const char *text;
};

void PrintTo(const StatusCase &c, std::ostream *os) { *os << c.name; }

class AutoRefreshStatusTextTest : public testing::TestWithParam<StatusCase> {};

TEST_P(AutoRefreshStatusTextTest, namesTheNextRefreshInBeijingTime) {
    const ScopedZone zone(GetParam().zone);
    const TAutoRefreshSchedule::TNext next{Beijing(GetParam().next), GetParam().tradingHours};
    EXPECT_EQ(AutoRefreshStatusText(next, Beijing(GetParam().now)).toStdString(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, AutoRefreshStatusTextTest,
    testing::Values(
        StatusCase{"InSession", "Asia/Shanghai", "2026-12-16 10:41:00", "2026-12-16 10:41:30", true,
                   "自动刷新：下次 10:41:30"},
        StatusCase{"BeforeTheOpen", "Asia/Shanghai", "2026-12-16 08:00:00", "2026-12-16 09:30:00", false,
                   "自动刷新：休市中，下次 09:30"},
        StatusCase{"OverTheWeekend", "Asia/Shanghai", "2026-12-18 16:00:00", "2026-12-21 09:30:00", false,
                   "自动刷新：休市中，下次 周一 09:30"},
        StatusCase{"HongKongShowsTheSameTime", "Asia/Hong_Kong", "2026-12-16 10:41:00",
                   "2026-12-16 10:41:30", true, "自动刷新：下次 10:41:30"},
        StatusCase{"MachineInUtc", "UTC", "2026-12-16 10:41:00", "2026-12-16 10:41:30", true,
                   "自动刷新：下次 10:41:30（北京时间）"},
        StatusCase{"MachineInBerlinOverTheWeekend", "Europe/Berlin", "2026-12-18 16:00:00",
                   "2026-12-21 09:30:00", false, "自动刷新：休市中，下次 周一 09:30（北京时间）"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
