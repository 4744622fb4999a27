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
// The double's search gives way to the long double's after these, from where it got to.
constexpr int MaxRoughIterations = 8;
// The least normalised price, or complement above the inflection point, searched in double.
constexpr Real RoughSearchBound = 1e-10L;
// Where the double's search stops: the double's rounding of the objective keeps its steps from
// growing much smaller, and the long double's next step from there reaches its precision.
constexpr double RoughTolerance = 1e-12;

// Phi(z), with its relative accuracy kept for large negative z.
template <typename Number>
Number NormCdf(Number z) { return Number(0.5L) * std::erfc(-z * Number(SqrtHalf)); }

// The normalised Black function of an out-of-the-money call (x <= 0) and its derivatives in s,
// in long double for the answer and in double for the rough search that starts it.
template <typename Number>
struct TNormalisedBlack {
    Number x;
    Number expHalfX;    // e^(x/2), the supremum of b
    Number expMinusHalfX;

    explicit TNormalisedBlack(Number logMoneyness)
        : x(logMoneyness), expHalfX(std::exp(x / 2)), expMinusHalfX(std::exp(-x / 2)) {}

    Number Price(Number s) const {
        const Number h = x / s, t = s / 2;
        return expHalfX * NormCdf(h + t) - expMinusHalfX * NormCdf(h - t);
    }
    // e^(x/2) - b, as a sum of positive terms.
    Number Complement(Number s) const {
        const Number h = x / s, t = s / 2;
        return expHalfX * NormCdf(-h - t) + expMinusHalfX * NormCdf(h - t);
    }
    Number Vega(Number s) const {
        const Number h = x / s, t = s / 2;
        return Number(InvSqrtTwoPi) * std::exp(-(h * h + t * t) / 2);
    }
    // d(vega)/ds = vega (x^2/s^3 - s/4)
    Number Volga(Number s, Number vega) const { return vega * (x * x / (s * s * s) - s / 4); }
};

// Where Iterate ended: its last s when it did not settle.
template <typename Number>
struct TIteration {
    TImpliedStatus Status;
    Number S;
    int Iterations;
};

// Halley's steps on the objective SolveNormalised describes, from `s`, kept inside a bracket
// that only shrinks, until a step is below `tolerance` x s.
template <typename Number>
TIteration<Number> Iterate(const TNormalisedBlack<Number> &black, bool upper, Number target,
                           Number s, Number tolerance, int maxIterations) {
    Number lo = 0, hi = std::numeric_limits<Number>::infinity();
    for (int iteration = 1; iteration <= maxIterations; ++iteration) {
        // f = g(s) - g(solution) rises with s; f' and f'' from those of ln b or ln c.
        const Number vega = black.Vega(s);
        const Number volga = black.Volga(s, vega);
        Number f, df, d2f;
        if (upper) {
            const Number c = black.Complement(s);
            const Number m = std::log(c), dm = -vega / c, d2m = -volga / c - dm * dm;
            const Number root = std::sqrt(-8 * m);
            f = c > 0 ? root - target : std::numeric_limits<Number>::infinity();
            df = -4 * dm / root;
            d2f = -4 * d2m / root - 16 * dm * dm / (root * root * root);
        } else {
            const Number b = black.Price(s);
            const Number l = std::log(b), dl = vega / b, d2l = volga / b - dl * dl;
            const Number inverseRoot = 1 / std::sqrt(-2 * l);
            const Number cube = inverseRoot * inverseRoot * inverseRoot;
            f = b > 0 ? inverseRoot - target : -std::numeric_limits<Number>::infinity();
            df = cube * dl;
            d2f = 3 * cube * inverseRoot * inverseRoot * dl * dl + cube * d2l;
        }
        if (f == 0)
            return {TImpliedStatus::Solved, s, iteration};
        if (std::isnan(f))
            return {TImpliedStatus::NotConverged, s, iteration};
        (f < 0 ? lo : hi) = s;

        Number next = std::numeric_limits<Number>::quiet_NaN();
        if (std::isfinite(f) && df > 0 && std::isfinite(df)) {
            const Number newton = -f / df;
            const Number halley = 1 - newton * d2f / (2 * df);
            next = s + (halley > Number(0.5L) && std::isfinite(halley) ? newton / halley : newton);
        }
        if (!(next > lo && next < hi)) // off the bracket: halve it instead
            next = std::isinf(hi) ? 2 * s : lo == 0 ? s / 2 : std::sqrt(lo * hi);
        if (std::fabs(next - s) <= tolerance * s || (hi - lo) <= tolerance * lo)
            return {TImpliedStatus::Solved, next, iteration};
        s = next;
    }
    return {TImpliedStatus::NotConverged, s, maxIterations};
}

// Whether beta lies above b at the inflection point (x < 0): told by the double's b where it
// is clear by far more than its rounding, by the long double's otherwise.
bool AboveInflection(const TNormalisedBlack<Real> &black, Real inflection, Real beta) {
    const double rough = TNormalisedBlack<double>(double(black.x)).Price(double(inflection));
    if (std::isnormal(rough) && std::fabs(double(beta) - rough) > 1e-9 * rough)
        return double(beta) > rough;
    return beta > black.Price(inflection);
}

// Solves b(x, s) = beta for s, with x <= 0 and 0 < beta < e^(x/2).
//
// Below the inflection point the objective is g = 1 / sqrt(-2 ln b), which tends to s / |x| far
// out of the money (ln b ~ -x^2 / (2 s^2)); above it g = sqrt(-8 ln(e^(x/2) - b)), which tends to
// s as the price nears its maximum (ln(e^(x/2) - b) ~ -s^2 / 8). Both rise with s and are nearly
// straight lines, so that their asymptotes give the first guess and Halley's steps settle fast.
// The steps run in double first, where the double's range holds the price and its complement:
// the long double's complementary error function costs several times the double's, and from
// the double's answer one or two steps in long double reach its precision.
TImpliedVolatility SolveNormalised(Real x, Real beta) {
    const TNormalisedBlack<Real> black(x);
    // The inflection point of b in s (0 at the money).
    const Real inflection = std::sqrt(-2 * x);
    const bool upper = x < 0 ? AboveInflection(black, inflection, beta) : beta > black.expHalfX / 2;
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

    constexpr Real Tolerance = 4 * std::numeric_limits<double>::epsilon();
    int roughIterations = 0;
    // Far in the tails the double's rounding hides the solution: there the search is left to
    // the long double alone.
    if (upper ? black.expHalfX - beta > RoughSearchBound : beta > RoughSearchBound) {
        const TIteration<double> rough =
            Iterate<double>(TNormalisedBlack<double>(double(x)), upper, double(target), double(s),
                            RoughTolerance, MaxRoughIterations);
        roughIterations = rough.Iterations;
        // Unsettled, it has still come closer, unless it failed.
        if (rough.S > 0 && std::isfinite(rough.S))
            s = rough.S;
    }
    const TIteration<Real> result =
        Iterate<Real>(black, upper, target, s, Tolerance, MaxIterations);
    const int iterations = roughIterations + result.Iterations;
    if (result.Status != TImpliedStatus::Solved)
        return {result.Status, 0, iterations};
    return {TImpliedStatus::Solved, double(result.S), iterations};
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
