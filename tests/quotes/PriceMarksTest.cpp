// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/GridModel.h"
#include "quotes/PriceMarks.h"
#include "ScopedZone.h"
#include "common/TradingSessions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>

using namespace std::chrono_literals;

namespace {

// "yyyy-MM-dd HH:mm:ss" in Beijing time. 2026-12-16 is a Wednesday.
QDateTime Beijing(const char *text) {
    const QDateTime local =
        QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return BeijingMoment(local.date(), local.time());
}

constexpr qint32 HongKongSFLX = 3;

// The warrant price of one row, seen while automatic refresh runs every 10 seconds since 10:00.
struct StaleCase {
    const char *name;
    qint32 rule;
    const char *now;
    const char *arrived; // nullptr: never
    const char *failure; // nullptr: the last request brought the price
    bool muted;
    const char *toolTip;
};

void PrintTo(const StaleCase &c, std::ostream *os) { *os << c.name; }

class PriceMarksStaleTest : public testing::TestWithParam<StaleCase> {};

TEST_P(PriceMarksStaleTest, aPriceOlderThanTwoIntervalsInItsMarketsSessionIsMuted) {
    const ScopedZone zone("Asia/Shanghai"); // tooltips add no "（北京时间）"
    const StaleCase &c = GetParam();
    TStockInfo stock;
    stock.QZCode = QStringLiteral("12345");
    stock.GPCode = QStringLiteral("00700");
    stock.SFLX = c.rule;
    TPriceMarks marks;
    marks.SetClock([&c] { return Beijing(c.now); });
    if (c.arrived)
        marks.Set(stock, TPriceMarks::WarrantPrice, {true, Beijing(c.arrived), {}});
    if (c.failure)
        marks.Set(stock, TPriceMarks::WarrantPrice, {false, {}, QString::fromUtf8(c.failure)});
    marks.SetStaleRule(TPriceMarks::TStaleRule{Beijing(c.now), 10s, Beijing("2026-12-16 10:00:00")});
    TGridModel grid;
    grid.SetColCount(16);
    grid.SetRowCount(2);

    marks.ShowInRow(grid, 1, stock);

    EXPECT_EQ(grid.Muted(2, 1), c.muted);
    EXPECT_EQ(grid.ToolTip(2, 1).toStdString(), c.toolTip);
}

INSTANTIATE_TEST_SUITE_P(
    Prices, PriceMarksStaleTest,
    testing::Values(
        StaleCase{"TwoIntervalsOld", 0, "2026-12-16 10:00:25", "2026-12-16 10:00:05", nullptr, false,
                  "更新于 10:00:05"},
        StaleCase{"MoreThanTwoIntervalsOld", 0, "2026-12-16 10:00:25", "2026-12-16 10:00:04", nullptr,
                  true, "未更新：超过两个刷新间隔没有新价格（上次更新 10:00:04）"},
        StaleCase{"OldAndItsLastRequestFailed", 0, "2026-12-16 10:00:25", "2026-12-16 10:00:00",
                  "行情服务器返回 0", true,
                  "未更新：超过两个刷新间隔没有新价格（上次更新 10:00:00）；行情服务器返回 0"},
        StaleCase{"FailedButRecent", 0, "2026-12-16 10:00:15", "2026-12-16 10:00:00", "行情服务器返回 0",
                  true, "未更新：行情服务器返回 0；上次更新 10:00"},
        StaleCase{"NeverArrivedSinceSwitchedOn", 0, "2026-12-16 10:00:21", nullptr, nullptr, true,
                  "未更新：超过两个刷新间隔没有新价格"},
        StaleCase{"OldButAtLunch", 0, "2026-12-16 12:30:00", "2026-12-16 11:31:00", nullptr, false,
                  "更新于 11:31:00"},
        StaleCase{"MainlandAfterItsClose", 0, "2026-12-16 15:30:00", "2026-12-16 15:01:00", nullptr,
                  false, "更新于 15:01:00"},
        StaleCase{"HongKongStillTrading", HongKongSFLX, "2026-12-16 15:30:00", "2026-12-16 15:01:00",
                  nullptr, true, "未更新：超过两个刷新间隔没有新价格（上次更新 15:01:00）"},
        // Yesterday's close is stale only once the session has run two intervals without a price.
        StaleCase{"YesterdaysPriceJustAfterTheOpen", 0, "2026-12-17 09:30:20", "2026-12-16 15:01:00",
                  nullptr, false, "更新于 12-16 15:01:00"},
        StaleCase{"YesterdaysPriceAfterTwoIntervalsOfSession", 0, "2026-12-17 09:30:21",
                  "2026-12-16 15:01:00", nullptr, true,
                  "未更新：超过两个刷新间隔没有新价格（上次更新 12-16 15:01:00）"},
        StaleCase{"Saturday", HongKongSFLX, "2026-12-19 10:00:00", "2026-12-18 16:01:00", nullptr,
                  false, "更新于 12-18 16:01:00"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
