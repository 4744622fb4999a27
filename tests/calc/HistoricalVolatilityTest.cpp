// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/HistoricalVolatility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

struct VolatilityRow {
    const char *name;
    std::vector<double> closes;
    int returns;
    std::optional<double> expected;
};

class HistoricalVolatilityTest : public ::testing::TestWithParam<VolatilityRow> {};

TEST_P(HistoricalVolatilityTest, shouldAnnualiseTheSampleDeviationOfTheWindowsLogReturns) {
    const VolatilityRow &row = GetParam();
    const std::optional<double> figure = HistoricalVolatility(row.closes, row.returns);
    ASSERT_EQ(figure.has_value(), row.expected.has_value());
    if (row.expected) {
        EXPECT_NEAR(*figure, *row.expected, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, HistoricalVolatilityTest,
    ::testing::Values(
        VolatilityRow{"ConstantClosesGiveZero", std::vector<double>(21, 3.5), 20, 0.0},
        // ln(10.5/10) = 0.048790, ln(10.2/10.5) = -0.028988, ln(10.8/10.2) = 0.057158; mean
        // 0.025654; squared deviations 0.000535 + 0.002986 + 0.000993 = 0.004513; / 2 = 0.0022565;
        // times 243 = 0.54834; its root 0.74053.
        VolatilityRow{"ByHand", {10, 10.5, 10.2, 10.8}, 3, 0.740534394782404},
        // Only the last n + 1 closes count: ln(102/100) and ln(103/100) ... of 100, 102, 100, 103.
        VolatilityRow{"OnlyTheLastCloses", {50, 200, 100, 101, 99, 102, 100, 103}, 2, 0.5440964190379649},
        // A price level changes nothing: returns are ratios.
        VolatilityRow{"ScaledCloses", {1000, 1050, 1020, 1080}, 3, 0.740534394782404},
        VolatilityRow{"WindowLongerThanTheData", {10, 10.5, 10.2, 10.8}, 20, std::nullopt},
        VolatilityRow{"OneCloseShort", std::vector<double>(20, 1.0), 20, std::nullopt},
        VolatilityRow{"NoCloses", {}, 20, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(HistoricalVolatilitiesTest, shouldGiveEveryWindowAndTheLastDate) {
    std::vector<TDailyClose> closes;
    QDate day(2026, 9, 1);
    for (int i = 0; i < 61; ++i, day = day.addDays(1))
        closes.push_back({day, i % 2 == 0 ? 10.0 : 10.5});

    const THistoricalVolatility figures = HistoricalVolatilities(closes);

    ASSERT_TRUE(figures.Figures[0] && figures.Figures[1]);
    // Returns alternating +r and -r have a sample deviation of r * sqrt(n / (n - 1)).
    const double r = std::log(1.05);
    EXPECT_NEAR(*figures.Figures[0], r * std::sqrt(20.0 / 19 * TradingDaysPerYear), 1e-12);
    EXPECT_NEAR(*figures.Figures[1], r * std::sqrt(60.0 / 59 * TradingDaysPerYear), 1e-12);
    EXPECT_FALSE(figures.Figures[2]);
    EXPECT_EQ(figures.LastClose, QDate(2026, 10, 31));
    EXPECT_FALSE(HistoricalVolatilities({}).LastClose.isValid());
}

TEST(VolatilityTextTest, shouldShowPercentWithTwoDecimalsOrTooFewData) {
    EXPECT_EQ(VolatilityText(0.23456), QStringLiteral("23.46%"));
    EXPECT_EQ(VolatilityText(0.0), QStringLiteral("0.00%"));
    EXPECT_EQ(VolatilityText(1.5), QStringLiteral("150.00%"));
    EXPECT_EQ(VolatilityText(std::nullopt), QStringLiteral("数据不足"));
}

} // namespace
