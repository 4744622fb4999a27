// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/Rounding.h"

#include "common/DecimalExpansion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

struct RoundCase {
    double value;
    int places;
    double expected;
};

void PrintTo(const RoundCase &c, std::ostream *os) {
    *os << c.value << " to " << c.places << " places";
}

class RoundDecimalTest : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundDecimalTest, roundsTheFifteenDigitValueHalvesAwayFromZero) {
    const double rounded = RoundDecimal(GetParam().value, GetParam().places);
    EXPECT_EQ(rounded, GetParam().expected);
    EXPECT_FALSE(rounded == 0 && std::signbit(rounded)) << "a result rounding to zero has no sign";
}

INSTANTIATE_TEST_SUITE_P(
    Whole, RoundDecimalTest,
    testing::Values(RoundCase{1098.9, 0, 1099}, RoundCase{1100.55, 0, 1101},
                    RoundCase{900.45, 0, 900}, RoundCase{-256.25, 0, -256}, RoundCase{0.5, 0, 1},
                    RoundCase{-0.5, 0, -1}, RoundCase{0.4, 0, 0}, RoundCase{-0.4, 0, 0},
                    RoundCase{9004.5, 0, 9005}, RoundCase{1358.5, 0, 1359},
                    RoundCase{574.5, 0, 575}, RoundCase{-250.5, 0, -251},
                    // Stored just below the half; the 15-digit stage makes it 821.5.
                    RoundCase{821.4999999999999, 0, 822}, RoundCase{0, 0, 0},
                    RoundCase{-0.0, 0, 0}, RoundCase{1e20, 0, 1e20}));

INSTANTIATE_TEST_SUITE_P(
    Places, RoundDecimalTest,
    testing::Values(RoundCase{2.0625, 3, 2.063}, RoundCase{-2.0625, 3, -2.063},
                    // 1.0005 and -1.005 are stored below the half but are halves at 15 digits.
                    RoundCase{1.0005, 3, 1.001}, RoundCase{-1.005, 2, -1.01},
                    RoundCase{-0.0004, 3, 0}, RoundCase{0.125, 2, 0.13}, RoundCase{0.9996, 3, 1},
                    RoundCase{1.2345, 10, 1.2345}));

TEST(RoundWholeTest, isRoundDecimalWithoutPlaces) {
    EXPECT_EQ(RoundWhole(1100.55), 1101);
    EXPECT_EQ(RoundWhole(821.4999999999999), 822);
    EXPECT_FALSE(std::signbit(RoundWhole(-0.4)));
}

// RoundDecimal taken digit by digit through the decimal expansion.
double RoundThroughExpansion(double value, int places) {
    TDecimalExpansion d = TDecimalExpansion::Of(value);
    d.KeepDigits(15);
    d.KeepPlaces(places);
    return d.ToDouble();
}

struct SweepCase {
    const char *name;
    int places;
    double first, step;
    int count;
};

class RoundDecimalSweepTest : public testing::TestWithParam<SweepCase> {};

// Values just below, at and just above the halves of the last place kept, written as decimal
// text the way prices and their products reach the rules: the quick way must round each as the
// decimal expansion does.
TEST_P(RoundDecimalSweepTest, roundsAsTheDecimalExpansionDoes) {
    const SweepCase &sweep = GetParam();
    for (int i = 0; i < sweep.count; ++i) {
        const double center = sweep.first + sweep.step * i;
        for (const double nudge : {-1e-11, 0.0, 1e-11}) {
            char text[64];
            std::snprintf(text, sizeof text, "%.11f", center + nudge);
            for (const double value : {std::strtod(text, nullptr), -std::strtod(text, nullptr)})
                ASSERT_EQ(RoundDecimal(value, sweep.places), RoundThroughExpansion(value, sweep.places))
                    << text << " to " << sweep.places << " places";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sweeps, RoundDecimalSweepTest,
    testing::Values(SweepCase{"LimitTicks", 0, 0.5, 1, 20000},
                    SweepCase{"OptionTicks", 4, 0.00005, 0.0001, 20000},
                    SweepCase{"Cents", 2, 0.005, 0.01, 20000},
                    SweepCase{"LargeValues", 0, 9999000.5, 1, 2000},
                    SweepCase{"BeyondTheQuickRange", 2, 99999.995, 13.01, 200}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
