// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The quote symbols of the markets the kinds of instrument (InstrumentKind.h) are quoted on: the
// code followed by the suffix of its exchange, ".sz" (Shenzhen), ".ss" (Shanghai) or ".hk"
// (Hong Kong).

// A mainland code's symbol, ".sz" or ".ss" by one table of code ranges:
//   Shenzhen: 6 digits starting 0, 12, 15, 16, 2 or 3; the 8-digit options 90xxxxxx-91xxxxxx
//   Shanghai: 6 digits starting 11, 5, 6 or 9; the 8-digit options 10xxxxxx
// A code in no range (other lengths, letters, blanks around it, an empty code) gets ".sz" when
// its first character is '0' and ".ss" otherwise, as every code always did. Nothing is trimmed.
QString MainlandSymbol(const QString &Code);

// A Hong Kong code's symbol: digits zero-padded to 5 ("700" gives "00700.hk"), an index name as
// it is ("HSI.hk"); blanks around the code are dropped.
QString HongKongSymbol(const QString &Code);
