// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// How numbers become text and text becomes numbers, in the numeric fields, the list file, the
// quote answers and the grid.

// The general number format: 15 significant digits, no trailing zeros; fixed notation when the
// decimal exponent E of 0.d1d2... x 10^E lies in -3..15, otherwise "1E-5", "1E15",
// "1.23456789012346E17". Infinities and not-a-number give "INF", "-INF" and "NAN".
QString FloatToStr(double value);

// The number syntax: optional blanks, one optional sign, digits with at most one decimal
// separator, an optional exponent, optional blanks. "." alone reads as 0. Returns nothing for
// the empty text, "-", thousands separators, anything else, and values beyond the double range.
std::optional<double> TryStrToFloat(const QString &text);

// As TryStrToFloat, but a text that is not a number throws EConvertError
// "'<text>' is not a valid floating point value".
double StrToFloat(const QString &text);

// A 32-bit decimal integer with an optional sign and optional blanks around it; nothing when
// the text is anything else or out of range.
std::optional<int> TryStrToInt(const QString &text);

// As TryStrToInt, but throws EConvertError "'<text>' is not a valid integer value".
int StrToInt(const QString &text);

// The grid texts. `decimals` places after the separator, halves away from zero, judged on the
// value's decimal expansion to 18 significant digits; a value that rounds to zero has no sign.
QString FormatFixed(double value, int decimals);

// "0.000": at least one whole digit and exactly three decimals.
QString FormatPrice(double value);

// "0.00%": exactly two decimals and a literal "%"; the caller multiplies by 100 first.
QString FormatPercent(double value);
