// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/OptionLimits.h"

#include <gtest/gtest.h>

namespace {

constexpr bool Call = true;
constexpr bool Put = false;

struct OptionLimitCase {
    const char *name;
    bool call;
    double U, K, S, p;
    double upper, lower;
};

void PrintTo(const OptionLimitCase &c, std::ostream *os) { *os << c.name; }

class OptionLimitsTest : public testing::TestWithParam<OptionLimitCase> {};

TEST_P(OptionLimitsTest, moveThePreviousSettlementByTheMaximumRiseAndFall) {
    const OptionLimitCase &c = GetParam();
    const TPriceLimits limits = CalcOptionLimits({c.call, c.S, c.U, c.K, c.p});
    EXPECT_EQ(limits.upper, c.upper);
    EXPECT_EQ(limits.lower, c.lower);
    EXPECT_DOUBLE_EQ(limits.rise, (c.upper - c.S) / c.S);
}

// Worked by hand from the exchanges' formula: U the fund's previous close, K the strike, S the
// contract's previous settlement.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, OptionLimitsTest,
    testing::Values(
        // rise = min(2U - K, U) x p = U x p; fall = U x p leaves S - 0.25 below the tick.
        OptionLimitCase{"callAtTheMoneyLowerFloored", Call, 2.500, 2.500, 0.0650, 0.1, 0.3150, 0.0001},
        OptionLimitCase{"callInTheMoney", Call, 3.200, 2.500, 0.7100, 0.1, 1.0300, 0.3900},
        // 2U - K = 1.8 < U: the rise is 0.18, the fall still U x p.
        OptionLimitCase{"callOutOfTheMoney", Call, 2.400, 3.000, 0.0050, 0.1, 0.1850, 0.0001},
        // 2U - K = 0.05 < 0.5 % x U x 20: 0.5 % x 2.000 = 0.0100 binds.
        OptionLimitCase{"callHalfPercentBinds", Call, 2.000, 3.950, 0.0003, 0.1, 0.0103, 0.0001},
        // 2U - K is negative: the 0.5 % branch keeps the rise positive (0.5 % x 2.000).
        OptionLimitCase{"callStrikeAboveTwiceTheFund", Call, 2.000, 4.500, 0.0002, 0.1, 0.0102, 0.0001},
        OptionLimitCase{"putInTheMoney", Put, 2.400, 2.700, 0.3100, 0.1, 0.5500, 0.0700},
        // 2K - U = 2.0 < U: the rise is 0.2, the fall 0.3.
        OptionLimitCase{"putOutOfTheMoney", Put, 3.000, 2.500, 0.0200, 0.1, 0.2200, 0.0001},
        // 0.5 % x 2.550 = 0.01275 rounds half up to 0.0128 (truncation would give 0.0131).
        OptionLimitCase{"putHalfPercentBindsRoundedHalfUp", Put, 5.000, 2.550, 0.0004, 0.1, 0.0132, 0.0001},
        // The STAR-market funds' 20 %.
        OptionLimitCase{"starMarketTwentyPercent", Call, 1.050, 1.000, 0.0820, 0.2, 0.2920, 0.0001},
        OptionLimitCase{"adjustedStrike", Call, 2.650, 2.451, 0.2500, 0.1, 0.5150, 0.0001},
        // A published pair of limits (50ETF购8月2200): U 2.457 gives 0.5086 and 0.0172.
        OptionLimitCase{"publishedLimits", Call, 2.457, 2.200, 0.2629, 0.1, 0.5086, 0.0172},
        // Inputs that are not exact in binary still land on the tick: 0.1 x 2.45 is 0.245.
        OptionLimitCase{"binaryInexactInputs", Put, 2.45, 2.3, 0.3, 0.1, 0.5150, 0.0550}),
    [](const testing::TestParamInfo<OptionLimitCase> &info) { return std::string(info.param.name); });

TEST(OptionLimitsTest, unusableInputsGiveNoLimits) {
    const TPriceLimits limits = CalcOptionLimits({Call, 0.1, 1e300, 2.5, 0.1});
    EXPECT_EQ(limits.upper, 0);
    EXPECT_EQ(limits.lower, 0);
    EXPECT_EQ(limits.rise, 0);
}

TEST(OptionLimitParameterTest, comesFromTheTableOfFundsUnlessTheSettingsOverrideIt) {
    EXPECT_EQ(OptionLimitParameter(QStringLiteral("510050")), 0.1);
    EXPECT_EQ(OptionLimitParameter(QStringLiteral("159915")), 0.1);
    EXPECT_EQ(OptionLimitParameter(QStringLiteral("588000")), 0.2);
    EXPECT_EQ(OptionLimitParameter(QStringLiteral("588080")), 0.2);
    const TOptionLimitOverrides overrides{{QStringLiteral("159915"), 0.2},
                                          {QStringLiteral("588000"), 0.15}};
    EXPECT_EQ(OptionLimitParameter(QStringLiteral("159915"), overrides), 0.2);
    EXPECT_EQ(OptionLimitParameter(QStringLiteral("588000"), overrides), 0.15);
    EXPECT_EQ(OptionLimitParameter(QStringLiteral("510300"), overrides), 0.1);
}

} // namespace
