// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/Valuation.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

struct PricesCase {
    double S, W, A;
    bool valid;
};

void PrintTo(const PricesCase &c, std::ostream *os) {
    *os << "S " << c.S << " W " << c.W << " A " << c.A;
}

class PricesValidTest : public testing::TestWithParam<PricesCase> {};

TEST_P(PricesValidTest, needsAllThreeStrictlyPositive) {
    EXPECT_EQ(PricesValid(GetParam().S, GetParam().W, GetParam().A), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(
    Values, PricesValidTest,
    testing::Values(PricesCase{4.5, 0.75, 0.5, true}, PricesCase{0, 0.75, 1, false},
                    PricesCase{4.5, 0, 1, false}, PricesCase{4.5, 0.75, 0, false},
                    PricesCase{-4.5, 0.75, 1, false}, PricesCase{4.5, -0.75, 1, false},
                    PricesCase{NaN, 0.75, 1, false}, PricesCase{4.5, NaN, 1, false},
                    PricesCase{4.5, 0.75, NaN, false}, PricesCase{1e-300, 1e-300, 1e-300, true}));

TEST(ValuationTest, zeroDivisorsGiveNoValue) {
    EXPECT_FALSE(Leverage(4.5, 0, 1).has_value());
    EXPECT_FALSE(Leverage(4.5, 0.75, 0).has_value());
    EXPECT_FALSE(Premium(0, 0, 4, 0.75).has_value());
    EXPECT_FALSE(Premium(1, 0, 4, 0.75).has_value());
}

TEST(ValuationTest, anyTypeButZeroIsAPut) {
    EXPECT_EQ(IntrinsicValue(0, 4.5, 5), -0.5) << "a call below the strike stays negative";
    EXPECT_EQ(IntrinsicValue(1, 4.5, 5), 0.5);
    EXPECT_EQ(IntrinsicValue(2, 4.5, 5), 0.5);
    EXPECT_EQ(IntrinsicValue(-1, 4.5, 5), 0.5);
}

} // namespace
