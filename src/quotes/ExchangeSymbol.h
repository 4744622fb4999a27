// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The quote symbol of a warrant's, option's, fund's or stock's code: the code as stored followed
// by the suffix of its exchange, ".sz" (Shenzhen) or ".ss" (Shanghai), chosen by one table of
// code ranges:
//   Shenzhen: 6 digits starting 0, 12, 15, 16, 2 or 3; the 8-digit options 90xxxxxx-91xxxxxx
//   Shanghai: 6 digits starting 11, 5, 6 or 9; the 8-digit options 10xxxxxx
// A code in no range (other lengths, letters, blanks around it, an empty code) gets ".sz" when
// its first character is '0' and ".ss" otherwise, as every code always did. Nothing is trimmed.
QString ExchangeSymbol(const QString &Code);
