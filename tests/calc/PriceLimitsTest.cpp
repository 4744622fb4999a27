// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/PriceLimits.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int Shanghai = 0;
constexpr int Shenzhen = 1;

struct LimitCase {
    double S, B, A;
    int rule;
    double su, sd, upper, lower, rise;
};

void PrintTo(const LimitCase &c, std::ostream *os) {
    *os << "S " << c.S << " B " << c.B << " A " << c.A << " rule " << c.rule;
}

class PriceLimitsTest : public testing::TestWithParam<LimitCase> {};

TEST_P(PriceLimitsTest, followTheExchangeRule) {
    const LimitCase &c = GetParam();
    const TStockLimits stock = CalcStockLimits(c.S, c.rule == Shanghai ? 100 : 1000);
    EXPECT_EQ(stock.upper, c.su);
    EXPECT_EQ(stock.lower, c.sd);
    const TPriceLimits limits = c.rule == Shanghai ? CalcLimitsShanghai(c.S, c.B, c.A) : CalcLimitsShenzhen(c.S, c.B, c.A);
    EXPECT_EQ(limits.upper, c.upper);
    EXPECT_EQ(limits.lower, c.lower);
    EXPECT_FALSE(limits.lower == 0 && std::signbit(limits.lower));
    EXPECT_DOUBLE_EQ(limits.rise, c.rise);
}

INSTANTIATE_TEST_SUITE_P(
    WorkedRows, PriceLimitsTest,
    testing::Values(
        LimitCase{9.99, 1.000, 1, Shanghai, 10.99, 8.99, 2.25, -0.25, 1.25},
        LimitCase{9.99, 1.000, 1, Shenzhen, 10.989, 8.991, 2.249, -0.249, 1.249},
        // A rule value the table has no rule for is the Shenzhen rule (2 is the ETF option rule,
        // which the calculation pass applies before this one).
        LimitCase{9.99, 1.000, 1, -1, 10.989, 8.991, 2.249, -0.249, 1.249},
        LimitCase{9.99, 1.000, 1, 4, 10.989, 8.991, 2.249, -0.249, 1.249},
        LimitCase{10.005, 1.000, 1, Shanghai, 11.01, 9.00, 2.256, -0.256, 1.256},
        LimitCase{10.005, 1.000, 1, Shenzhen, 11.006, 9.005, 2.251, -0.25, 1.251},
        // The lower limit is 821.4999999999999 thousandths in doubles: 0.822, not 0.821.
        LimitCase{3.33, 1.234, 1, Shanghai, 3.66, 3.00, 1.647, 0.822, (1.647 - 1.234) / 1.234},
        LimitCase{3.33, 1.234, 1, Shenzhen, 3.663, 2.997, 1.65, 0.818, (1.65 - 1.234) / 1.234},
        LimitCase{3.33, 0.162, 1, Shanghai, 3.66, 3.00, 0.575, -0.251, (0.575 - 0.162) / 0.162},
        LimitCase{12.35, 0.010, 1, Shanghai, 13.59, 11.12, 1.56, -1.528, 155},
        LimitCase{12.35, 0.010, 1, Shenzhen, 13.585, 11.115, 1.554, -1.534, 154.4},
        LimitCase{4.50, 0.750, 0.5, Shanghai, 4.95, 4.05, 1.031, 0.469, (1.031 - 0.75) / 0.75},
        LimitCase{4.50, 0.750, 0.5, Shenzhen, 4.95, 4.05, 1.031, 0.469, (1.031 - 0.75) / 0.75},
        LimitCase{10.00, 1.250, 1, Shanghai, 11.00, 9.00, 2.50, 0, 1},
        LimitCase{10.00, 1.250, 1, Shenzhen, 11.00, 9.00, 2.50, 0, 1}));

TEST(PriceLimitsRuleTest, namedRulesMatchTheirRuleValues) {
    const TPriceLimits shanghai = CalcLimitsShanghai(9.99, 1, 1);
    const TPriceLimits shenzhen = CalcLimitsShenzhen(9.99, 1, 1);
    EXPECT_EQ(shanghai.upper, 2.25);
    EXPECT_EQ(shenzhen.upper, 2.249);
}

} // namespace
