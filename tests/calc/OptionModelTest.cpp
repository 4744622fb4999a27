// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/ImpliedVolatility.h"
#include "calc/OptionModel.h"
#include "QuadReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

struct Option {
    bool call;
    double S, K, T, r, sigma;
};

void PrintTo(const Option &o, std::ostream *os) {
    *os << (o.call ? "call" : "put") << " S " << o.S << " K " << o.K << " T " << o.T << " r "
        << o.r << " sigma " << o.sigma;
}

// The model price is within 1e-12 relative or 1e-14 x S absolute, whichever is larger.
double PriceTolerance(double reference, double S) {
    return std::max(1e-12 * std::fabs(reference), 1e-14 * S);
}

// The implied sigma must reprice W within 1e-10 relative wherever the price tells the
// volatility apart, that is where vega x sigma exceeds 1e-12 x W.
bool WellConditioned(const Option &o, double W) {
    return QuadReference::Vega(o.S, o.K, o.T, o.r, o.sigma) * o.sigma > 1e-12 * W;
}

double RepriceError(const Option &o, double sigma, double W) {
    return std::fabs(QuadReference::Price(o.call, o.S, o.K, o.T, o.r, sigma) - W) / W;
}

TEST(OptionModelTest, textbookCallAndPut) {
    // S 42, K 40, r 10 %, sigma 20 %, half a year: call 4.76, put 0.81.
    EXPECT_NEAR(BlackScholesPrice(true, 42, 40, 0.5, 0.10, 0.20), 4.76, 0.005);
    EXPECT_NEAR(BlackScholesPrice(false, 42, 40, 0.5, 0.10, 0.20), 0.81, 0.005);
    EXPECT_NEAR(BlackScholesDelta(true, 42, 40, 0.5, 0.10, 0.20), 0.7791, 5e-5);
    EXPECT_NEAR(BlackScholesDelta(false, 42, 40, 0.5, 0.10, 0.20), 0.7791 - 1, 5e-5);
}

class PriceAccuracyTest : public testing::TestWithParam<Option> {};

TEST_P(PriceAccuracyTest, priceMatchesTheReferenceAndItsSigmaRepricesIt) {
    const Option o = GetParam();
    const double reference = QuadReference::Price(o.call, o.S, o.K, o.T, o.r, o.sigma);
    EXPECT_NEAR(BlackScholesPrice(o.call, o.S, o.K, o.T, o.r, o.sigma), reference,
                PriceTolerance(reference, o.S));

    const TImpliedVolatility implied = ImpliedVolatility(o.call, o.S, o.K, o.T, o.r, reference);
    ASSERT_EQ(implied.Status, TImpliedStatus::Solved);
    EXPECT_LE(RepriceError(o, implied.Sigma, reference), 1e-10) << "sigma " << implied.Sigma;
    // Where the price is mostly exercise value it pins sigma down only loosely.
    if (QuadReference::Vega(o.S, o.K, o.T, o.r, o.sigma) * o.sigma > 1e-3 * reference) {
        EXPECT_NEAR(implied.Sigma, o.sigma, 1e-8 * o.sigma);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PriceAccuracyTest,
    testing::Values(
        Option{true, 42, 40, 0.5, 0.10, 0.20}, Option{false, 42, 40, 0.5, 0.10, 0.20},
        // At the money, short and long.
        Option{true, 4.5, 4.5, 1.0 / 365, 0.018, 0.2936},
        Option{false, 4.5, 4.5, 10, 0.018, 0.2936},
        // Deep out of the money: tiny prices keep their relative accuracy.
        Option{true, 2, 10, 0.25, 0.018, 0.30}, Option{false, 50, 10, 0.25, 0.018, 0.30},
        Option{true, 9, 10, 2.0 / 365, 0.03, 0.05},
        // Deep in the money: the price is almost all exercise value.
        Option{true, 50, 10, 0.5, 0.018, 0.5}, Option{false, 2, 10, 0.5, 0.018, 0.5},
        // Very low and very high volatility.
        Option{true, 10.5, 10, 1, 0.02, 0.01}, Option{false, 7.96, 6.5, 3, 0.02, 3.0},
        Option{true, 3.12, 2.9, 10, 0.05, 3.0}, Option{false, 4.52, 4.5, 1.0 / 365, 0, 0.01}));

TEST(OptionModelTest, aZeroVolatilityGivesTheDiscountedExerciseValue) {
    const double discount = std::exp(-0.05);
    EXPECT_DOUBLE_EQ(BlackScholesPrice(true, 12, 10, 1, 0.05, 0), 12 - 10 * discount);
    EXPECT_DOUBLE_EQ(BlackScholesPrice(false, 12, 10, 1, 0.05, 0), 0);
}

// 100,000 options spanning S/K from 0.2 to 5, T from a day to 10 years and sigma from 1 % to
// 300 % (each spread evenly on a log scale), calls and puts, rates 0 to 10 %: the model prices
// each within the table's tolerance, and the solver settles on every price that lies inside the
// no-arbitrage bounds, repricing it within 1e-10. A price it calls unsolvable must sit within
// rounding of a bound: a time value below the rounding error of S - K e^(-rT), which tells no
// volatility.
TEST(OptionModelTest, hundredThousandRandomOptionsAllConverge) {
    std::mt19937_64 random(20261216);
    std::uniform_real_distribution<double> unit(0, 1);
    const auto logUniform = [&](double low, double high) {
        return low * std::exp(unit(random) * std::log(high / low));
    };
    int notConverged = 0, badPrices = 0, badReprices = 0, unsolvableInside = 0, solved = 0;
    int maxIterations = 0;
    double worstPrice = 0, worstReprice = 0; // the price's error over its tolerance; relative
    for (int i = 0; i < 100000; ++i) {
        const double K = 10;
        const Option o{unit(random) < 0.5, K * logUniform(0.2, 5), K, logUniform(1.0 / 365, 10),
                       0.1 * unit(random), logUniform(0.01, 3)};
        const double W = QuadReference::Price(o.call, o.S, o.K, o.T, o.r, o.sigma);
        const double priceError =
            std::fabs(BlackScholesPrice(o.call, o.S, o.K, o.T, o.r, o.sigma) - W) /
            PriceTolerance(W, o.S);
        worstPrice = std::max(worstPrice, priceError);
        if (priceError > 1)
            ++badPrices;
        if (!(W > 0)) // below the smallest double
            continue;
        const TImpliedVolatility implied = ImpliedVolatility(o.call, o.S, o.K, o.T, o.r, W);
        maxIterations = std::max(maxIterations, implied.Iterations);
        switch (implied.Status) {
        case TImpliedStatus::NotConverged:
            ++notConverged;
            break;
        case TImpliedStatus::NoSolution: {
            const double discount = std::exp(-o.r * o.T);
            const double intrinsic = o.call ? o.S - o.K * discount : o.K * discount - o.S;
            if (!(W - intrinsic <= 1e-14 * std::max(o.S, o.K))) {
                ++unsolvableInside;
                ADD_FAILURE() << testing::PrintToString(o) << " W " << W << " intrinsic "
                              << intrinsic;
            }
            break;
        }
        case TImpliedStatus::Solved:
            ++solved;
            if (const double error = RepriceError(o, implied.Sigma, W);
                error > worstReprice && WellConditioned(o, W)) {
                worstReprice = error;
                if (error > 1e-10)
                    ++badReprices;
            }
            break;
        }
    }
    RecordProperty("worst_price_error_over_tolerance", testing::PrintToString(worstPrice));
    RecordProperty("worst_reprice_relative_error", testing::PrintToString(worstReprice));
    RecordProperty("max_iterations", maxIterations);
    RecordProperty("solved", solved);
    EXPECT_EQ(notConverged, 0);
    EXPECT_EQ(badPrices, 0);
    EXPECT_EQ(badReprices, 0);
    EXPECT_EQ(unsolvableInside, 0);
    EXPECT_GT(solved, 70000);
    EXPECT_LE(maxIterations, 20);
}

} // namespace
