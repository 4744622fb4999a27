// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <optional>
#include <string>

// A finite double as a decimal number 0.d1d2... x 10^exponent, for the roundings that are
// defined on decimal digits rather than on the binary value: the general number format, the
// grid's "0.000" and "0.00%" and the price-limit rules.
struct TDecimalExpansion {
    bool negative = false;
    std::string digits; // no leading zero; empty for zero
    int exponent = 0;

    // The value's expansion to 18 significant digits, the precision every rounding is judged on.
    // REQUIRES: value is finite.
    static TDecimalExpansion Of(double value) {
        TDecimalExpansion d;
        d.negative = std::signbit(value);
        if (value == 0)
            return d;
        // d.(17 digits)e[+-]x, as printf's "%.17e" writes it, several times faster: a
        // calculation pass makes a dozen of these per warrant.
        char buffer[40];
        const std::to_chars_result written = std::to_chars(
            buffer, buffer + sizeof buffer - 1, std::fabs(value), std::chars_format::scientific, 17);
        *written.ptr = '\0';
        d.digits.push_back(buffer[0]);
        d.digits.append(buffer + 2, 17);
        d.exponent = std::atoi(buffer + 20) + 1;
        return d;
    }

    bool IsZero() const { return digits.find_first_not_of('0') == std::string::npos; }

    // Keeps the first `count` significant digits (none when count <= 0, leaving at most the
    // carry), the dropped ones rounding halves away from zero. Trailing zeros are dropped.
    void KeepDigits(int count) {
        if (count < static_cast<int>(digits.size())) {
            const bool roundUp = count >= 0 && digits[count] >= '5';
            digits.resize(count < 0 ? 0 : count);
            if (roundUp) {
                int i = count - 1;
                while (i >= 0 && digits[i] == '9')
                    digits[i--] = '0';
                if (i >= 0) {
                    ++digits[i];
                } else {
                    digits.insert(digits.begin(), '1');
                    ++exponent;
                }
            }
        }
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
    }

    // Keeps `places` digits after the decimal point, halves away from zero.
    void KeepPlaces(int places) { KeepDigits(exponent + places); }

    // The nearest double; zero has no sign, a value beyond the double range is infinite.
    double ToDouble() const {
        if (IsZero())
            return 0.0;
        static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
        const std::string text = (negative ? "-0." : "0.") + digits + 'e' + std::to_string(exponent);
        return strtod_l(text.c_str(), nullptr, c);
    }
};

// |value| in whole units of 10^-places, rounded half away from zero, straight from the binary
// value: several times faster than the expansion, and equal to the expansion's rounding wherever
// the scaled value lies clearly away from a half. Below `largest` (at most 1e9) the scaling and
// the expansion each stray from the exact value by less than 2e-7 of a unit, and an expansion
// first cut to 15 digits by less than 5e-15 of |value| × 10^places: well inside the margin for
// largest up to 1e7. Empty near a half and at or beyond `largest`, where the expansion decides.
inline std::optional<std::uint64_t> UnitsAwayFromHalves(double value, int places, double largest) {
    constexpr double HalfMargin = 1e-6;
    constexpr int MostPlaces = 8;
    if (places < 0 || places > MostPlaces)
        return std::nullopt;
    std::uint64_t scale = 1;
    for (int i = 0; i < places; ++i)
        scale *= 10;
    const double scaled = std::fabs(value) * double(scale);
    if (!(scaled < largest))
        return std::nullopt;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5) < HalfMargin)
        return std::nullopt;
    return std::uint64_t(whole) + (fraction > 0.5 ? 1 : 0);
}
