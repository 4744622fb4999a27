// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The quote symbol of a warrant's, option's, fund's or stock's code: the code as stored followed
// by the suffix of its exchange, ".sz" (Shenzhen), ".ss" (Shanghai) or ".hk" (Hong Kong), chosen
// by one table of code ranges:
//   Shenzhen: 6 digits starting 0, 12, 15, 16, 2 or 3; the 8-digit options 90xxxxxx-91xxxxxx
//   Shanghai: 6 digits starting 11, 5, 6 or 9; the 8-digit options 10xxxxxx
//   Hong Kong: 5 digits (warrants, stocks); 1 to 12 letters (index names: HSI, HSCEI)
// A code in no range (other lengths, letters mixed with digits, blanks around it, an empty
// code) gets ".sz" when its first character is '0' and ".ss" otherwise, as every code always
// did. Nothing is trimmed.
QString ExchangeSymbol(const QString &Code);

// The symbol of a Hong Kong code: digits zero-padded to 5 ("700" gives "00700.hk"), an index
// name as it is ("HSI.hk"); blanks around the code are dropped.
QString HongKongSymbol(const QString &Code);

// The symbol of a code of a row of rule SFLX: both codes of a Hong Kong row are Hong Kong's
// (HongKongSymbol), every other row's go by ExchangeSymbol.
QString RowSymbol(const QString &Code, int SFLX);
