// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/OptionModel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct WorkedGreeks {
    const char *name;
    bool call;
    double S, K, days, r, sigma;
    TOptionGreeks expected; // per share, in the model's display units
};

void PrintTo(const WorkedGreeks &w, std::ostream *os) { *os << w.name; }

// Worked values computed at 40 digits: a 50ETF-like call 35 days out and a put 92 days out.
const WorkedGreeks Worked[] = {
    {"call S 2.95 K 3.00 35 days", true, 2.950, 3.000, 35, 0.015, 0.20,
     {.Delta = 0.414031, .Gamma = 2.13269, .Vega = 0.00355940, .Theta = -0.00106499, .Rho = 0.00112052}},
    {"put S 4.012 K 4.10 92 days", false, 4.012, 4.100, 92, 0.018, 0.18,
     {.Delta = -0.557528, .Gamma = 1.08889, .Vega = 0.00795191, .Theta = -0.000658563, .Rho = -0.00609969}},
};

void ExpectRelativelyNear(double actual, double expected, double relative, const char *what) {
    EXPECT_NEAR(actual, expected, relative * std::fabs(expected)) << what;
}

class OptionGreeksTest : public testing::TestWithParam<WorkedGreeks> {};

TEST_P(OptionGreeksTest, matchTheWorkedValuesToSixDigits) {
    const WorkedGreeks w = GetParam();
    const TOptionGreeks g = BlackScholesGreeks(w.call, w.S, w.K, w.days / 365, w.r, w.sigma);
    ExpectRelativelyNear(g.Delta, w.expected.Delta, 5e-6, "delta");
    ExpectRelativelyNear(g.Gamma, w.expected.Gamma, 5e-6, "gamma");
    ExpectRelativelyNear(g.Vega, w.expected.Vega, 5e-6, "vega");
    ExpectRelativelyNear(g.Theta, w.expected.Theta, 5e-6, "theta");
    ExpectRelativelyNear(g.Rho, w.expected.Rho, 5e-6, "rho");
}

// Central differences of the model's own price, each in the unit the Greek is given in.
TEST_P(OptionGreeksTest, agreeWithFiniteDifferencesOfTheModelPrice) {
    const WorkedGreeks w = GetParam();
    const double T = w.days / 365;
    const auto price = [&](double S, double T_, double r, double sigma) {
        return BlackScholesPrice(w.call, S, w.K, T_, r, sigma);
    };
    const double h = 1e-4;
    const TOptionGreeks g = BlackScholesGreeks(w.call, w.S, w.K, T, w.r, w.sigma);
    const double delta = (price(w.S + h, T, w.r, w.sigma) - price(w.S - h, T, w.r, w.sigma)) / (2 * h);
    const double gamma = (price(w.S + h, T, w.r, w.sigma) - 2 * price(w.S, T, w.r, w.sigma) +
                          price(w.S - h, T, w.r, w.sigma)) / (h * h);
    const double vega = (price(w.S, T, w.r, w.sigma + h) - price(w.S, T, w.r, w.sigma - h)) / (2 * h) / 100;
    const double theta = -(price(w.S, T + h, w.r, w.sigma) - price(w.S, T - h, w.r, w.sigma)) / (2 * h) / 365;
    const double rho = (price(w.S, T, w.r + h, w.sigma) - price(w.S, T, w.r - h, w.sigma)) / (2 * h) / 100;
    ExpectRelativelyNear(g.Delta, delta, 1e-6, "delta");
    ExpectRelativelyNear(g.Gamma, gamma, 1e-5, "gamma"); // a second difference loses digits
    ExpectRelativelyNear(g.Vega, vega, 1e-6, "vega");
    ExpectRelativelyNear(g.Theta, theta, 1e-6, "theta");
    ExpectRelativelyNear(g.Rho, rho, 1e-6, "rho");
}

INSTANTIATE_TEST_SUITE_P(WorkedValues, OptionGreeksTest, testing::ValuesIn(Worked));

TEST(OptionGreeksScalingTest, aPositionIsTheShareGreeksTimesUnitTimesQuantity) {
    // Three short puts of 10,000 shares: delta +16725.8 shares, theta +19.7569 元 a day.
    const TOptionGreeks share = BlackScholesGreeks(false, 4.012, 4.100, 92.0 / 365, 0.018, 0.18);
    const TOptionGreeks position = ScaledGreeks(share, 10000 * -3);
    EXPECT_NEAR(position.Delta, 16725.8, 0.05);
    EXPECT_NEAR(position.Gamma, -32666.6, 0.05);
    EXPECT_NEAR(position.Vega, -238.557, 0.0005);
    EXPECT_NEAR(position.Theta, 19.7569, 0.00005);
    EXPECT_NEAR(position.Rho, 182.991, 0.0005);
}

TEST(OptionGreeksScalingTest, refusedInputsGiveNoNumbers) {
    const TOptionGreeks g = BlackScholesGreeks(true, 2.95, 3.0, 0.1, 0.015, -0.2);
    EXPECT_TRUE(std::isnan(g.Delta) && std::isnan(g.Gamma) && std::isnan(g.Vega) &&
                std::isnan(g.Theta) && std::isnan(g.Rho));
}

} // namespace
