// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <quadmath.h>

#include <cmath>

// The Black-Scholes-Merton model computed independently of the code under test: in binary128
// (113-bit significand, about 34 decimal digits) with libquadmath's own erfc, straight from the
// textbook formula. Its rounding errors lie far below the tolerances the tests check.
namespace QuadReference {

using Quad = __float128;

inline Quad NormCdf(Quad z) { return Quad(0.5) * erfcq(-z / sqrtq(Quad(2))); }

struct TD {
    Quad d1, d2, discount;
};

inline TD D(double S, double K, double T, double r, double sigma) {
    const Quad deviation = Quad(sigma) * sqrtq(Quad(T));
    const Quad discount = expq(-Quad(r) * Quad(T));
    const Quad d1 = logq(Quad(S) / (Quad(K) * discount)) / deviation + deviation / 2;
    return {d1, d1 - deviation, discount};
}

// The price of one option; T > 0, sigma > 0.
inline double Price(bool call, double S, double K, double T, double r, double sigma) {
    const TD d = D(S, K, T, r, sigma);
    const Quad price = call ? Quad(S) * NormCdf(d.d1) - Quad(K) * d.discount * NormCdf(d.d2)
                            : Quad(K) * d.discount * NormCdf(-d.d2) - Quad(S) * NormCdf(-d.d1);
    return double(price);
}

// dPrice/dsigma.
inline double Vega(double S, double K, double T, double r, double sigma) {
    const TD d = D(S, K, T, r, sigma);
    const Quad density = expq(-d.d1 * d.d1 / 2) / sqrtq(Quad(2) * M_PIq);
    return double(Quad(S) * density * sqrtq(Quad(T)));
}

} // namespace QuadReference
