// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The rounding of the price-limit rules: a value is first reduced to 15 significant decimal
// digits, halves away from zero, so that floating-point error below the 15th digit cannot decide
// a rounding (821.4999999999999 as stored becomes 821.5); that decimal number is then rounded to
// `n` places after the point, halves away from zero. A result that rounds to zero is +0.
// Infinities and not-a-number are returned unchanged.
double RoundDecimal(double value, int n);

// RoundDecimal(value, 0): 1100.55 gives 1101, -0.5 gives -1, -0.4 gives 0.
double RoundWhole(double value);
