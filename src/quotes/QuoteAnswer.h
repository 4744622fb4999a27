// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/InstrumentKind.h"
#include "quotes/QuoteResult.h"

#include <QByteArray>

// Reads the price out of a quote answer as it was stored in the answer file: the text in the
// list file's code page, its first line (up to the first CR or LF) read by the number syntax.
// The result has HasAnswer set and Answer holding the whole text; a first line that is no
// number gives Price 0 and NotANumber with that line, cut short, as its detail. Never throws.
TQuoteResult ReadQuoteAnswer(const QByteArray &Bytes);

// Makes the price Result read a failure unless Range (the row's kind's, TInstrumentKind::Prices
// or UnderlyingPrices) holds it: 0 or below NotPositive with the number (servers answer 0 for
// unknown codes), any other price outside it Implausible with the answer's first line as the
// server sent it ("1E308"). Price is then 0; a result that failed already is left as it is.
void RefuseImplausiblePrice(TQuoteResult &Result, const TPriceRange &Range);
