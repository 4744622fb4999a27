// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/ImpliedVolatility.h"

#include <cmath>
#include <limits>

// The method follows P. Jaeckel, "Let's Be Rational" (Wilmott, January 2015): the price is
// normalised to the Black function of the log-moneyness x = ln(F/K) and the total deviation
// s = sigma sqrt(T),
//     b(x, s) = e^(x/2) Phi(x/s + s/2) - e^(-x/2) Phi(x/s - s/2),
// an option in the money becomes the out-of-the-money one of the other kind by put-call parity,
// and a put becomes a call of -x, so that only x <= 0 remains, where 0 < b < e^(x/2). The
// equation is solved on a transformed objective that is nearly linear in s on either side of the
// inflection point s_c = sqrt(2|x|) (SolveNormalised), starting from its asymptote, with
// third-order (Halley) steps kept inside a bracket that only shrinks. Jaeckel's rational-cubic
// first guess and fourth-order steps would save a few iterations; these take 4 to 13 over the
// cases the tests span, and the pass spends more on formatting its texts than on them.
//
// QuantLib's Newton solver (blackFormulaImpliedStdDev) evaluates the Black formula with a normal
// distribution that is accurate only in absolute terms: far out of the money, where prices are
// tiny, it returns 0 or stalls, and near a bound it refuses prices that lie inside it. Here b is
// evaluated in long double with the complementary error function, which keeps its relative
// accuracy far into the tails, and its complement e^(x/2) - b as a sum of two positive terms.

namespace {

using Real = long double;

constexpr Real SqrtHalf = 0.707106781186547524400844362104849039L;
constexpr Real InvSqrtTwoPi = 0.398942280401432677939946059934381868L;
constexpr int MaxIterations = 100;

// Phi(z), with its relative accuracy kept for large negative z.
Real NormCdf(Real z) { return 0.5L * std::erfc(-z * SqrtHalf); }

// The normalised Black function of an out-of-the-money call (x <= 0) and its derivatives in s.
struct TNormalisedBlack {
    Real x;
    Real expHalfX;    // e^(x/2), the supremum of b
    Real expMinusHalfX;

    explicit TNormalisedBlack(Real logMoneyness)
        : x(logMoneyness), expHalfX(std::exp(x / 2)), expMinusHalfX(std::exp(-x / 2)) {}

    Real Price(Real s) const {
        const Real h = x / s, t = s / 2;
        return expHalfX * NormCdf(h + t) - expMinusHalfX * NormCdf(h - t);
    }
    // e^(x/2) - b, as a sum of positive terms.
    Real Complement(Real s) const {
        const Real h = x / s, t = s / 2;
        return expHalfX * NormCdf(-h - t) + expMinusHalfX * NormCdf(h - t);
    }
    Real Vega(Real s) const {
        const Real h = x / s, t = s / 2;
        return InvSqrtTwoPi * std::exp(-(h * h + t * t) / 2);
    }
    // d(vega)/ds = vega (x^2/s^3 - s/4)
    Real Volga(Real s, Real vega) const { return vega * (x * x / (s * s * s) - s / 4); }
};

// Solves b(x, s) = beta for s, with x <= 0 and 0 < beta < e^(x/2).
//
// Below the inflection point the objective is g = 1 / sqrt(-2 ln b), which tends to s / |x| far
// out of the money (ln b ~ -x^2 / (2 s^2)); above it g = sqrt(-8 ln(e^(x/2) - b)), which tends to
// s as the price nears its maximum (ln(e^(x/2) - b) ~ -s^2 / 8). Both rise with s and are nearly
// straight lines, so that their asymptotes give the first guess and Halley's steps settle fast.
TImpliedVolatility SolveNormalised(Real x, Real beta) {
    const TNormalisedBlack black(x);
    // The inflection point of b in s (0 at the money).
    const Real inflection = std::sqrt(-2 * x);
    const bool upper = x < 0 ? beta > black.Price(inflection) : beta > black.expHalfX / 2;
    const Real logTarget = upper ? std::log(black.expHalfX - beta) : std::log(beta);
    if (!(logTarget < 0) || !std::isfinite(logTarget))
        return {TImpliedStatus::NoSolution, 0, 0};
    const Real target = upper ? std::sqrt(-8 * logTarget) : 1 / std::sqrt(-2 * logTarget);
    // At the money b grows from 0 like s / sqrt(2 pi).
    constexpr Real SqrtTwoPi = 2.50662827463100050241576528481104525L;
    Real s = upper ? target : x < 0 ? -x * target : beta * SqrtTwoPi;
    if (!upper && x < 0 && s > inflection)
        s = inflection;
    if (upper && s < inflection)
        s = inflection;

    Real lo = 0, hi = std::numeric_limits<Real>::infinity();
    constexpr Real Tolerance = 4 * std::numeric_limits<double>::epsilon();
    for (int iteration = 1; iteration <= MaxIterations; ++iteration) {
        // f = g(s) - g(solution) rises with s; f' and f'' from those of ln b or ln c.
        const Real vega = black.Vega(s);
        const Real volga = black.Volga(s, vega);
        Real f, df, d2f;
        if (upper) {
            const Real c = black.Complement(s);
            const Real m = std::log(c), dm = -vega / c, d2m = -volga / c - dm * dm;
            const Real root = std::sqrt(-8 * m);
            f = c > 0 ? root - target : std::numeric_limits<Real>::infinity();
            df = -4 * dm / root;
            d2f = -4 * d2m / root - 16 * dm * dm / (root * root * root);
        } else {
            const Real b = black.Price(s);
            const Real l = std::log(b), dl = vega / b, d2l = volga / b - dl * dl;
            const Real inverseRoot = 1 / std::sqrt(-2 * l);
            const Real cube = inverseRoot * inverseRoot * inverseRoot;
            f = b > 0 ? inverseRoot - target : -std::numeric_limits<Real>::infinity();
            df = cube * dl;
            d2f = 3 * cube * inverseRoot * inverseRoot * dl * dl + cube * d2l;
        }
        if (f == 0)
            return {TImpliedStatus::Solved, double(s), iteration};
        if (std::isnan(f))
            return {TImpliedStatus::NotConverged, 0, iteration};
        (f < 0 ? lo : hi) = s;

        Real next = std::numeric_limits<Real>::quiet_NaN();
        if (std::isfinite(f) && df > 0 && std::isfinite(df)) {
            const Real newton = -f / df;
            const Real halley = 1 - newton * d2f / (2 * df);
            next = s + (halley > 0.5L && std::isfinite(halley) ? newton / halley : newton);
        }
        if (!(next > lo && next < hi)) // off the bracket: halve it instead
            next = std::isinf(hi) ? 2 * s : lo == 0 ? s / 2 : std::sqrt(lo * hi);
        if (std::fabs(next - s) <= Tolerance * s || (hi - lo) <= Tolerance * lo)
            return {TImpliedStatus::Solved, double(next), iteration};
        s = next;
    }
    return {TImpliedStatus::NotConverged, 0, MaxIterations};
}

} // namespace

TImpliedVolatility ImpliedVolatility(bool call, double S, double K, double T, double r,
                                     double price) {
    const Real discount = std::exp(-Real(r) * T);
    const Real lower = call ? std::fmax(S - K * discount, 0) : std::fmax(K * discount - S, 0);
    const Real upper = call ? Real(S) : K * discount;
    if (!(price > lower && price < upper))
        return {TImpliedStatus::NoSolution, 0, 0};

    // Forward terms: F = S e^(rT), the undiscounted price, normalised by sqrt(F K).
    const Real forward = S / discount;
    Real x = std::log(forward / K);
    const Real norm = std::sqrt(forward * K);
    Real beta = price / discount / norm;
    // In the money: the other kind's time value, which is the same (put-call parity).
    const Real intrinsic = (call ? 1 : -1) * (std::exp(x / 2) - std::exp(-x / 2));
    if (intrinsic > 0) {
        beta -= intrinsic;
        call = !call;
    }
    if (!call) // a put of x is a call of -x
        x = -x;
    if (x > 0) // at most by rounding: at the money
        x = 0;
    if (!(beta > 0 && beta < std::exp(x / 2)))
        return {TImpliedStatus::NoSolution, 0, 0};

    TImpliedVolatility result = SolveNormalised(x, beta);
    if (result.Status == TImpliedStatus::Solved)
        result.Sigma /= std::sqrt(T);
    return result;
}
