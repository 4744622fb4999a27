// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quotes/QuoteResult.h"

#include <QByteArray>

// Reads the price out of a quote answer as it was stored in the answer file: the text in the
// list file's code page, its first line (up to the first CR or LF) read by the number syntax.
// The result has HasAnswer set and Answer holding the whole text; a first line that is no
// number gives Price 0 and NotANumber with that line, cut short, as its detail. Never throws.
TQuoteResult ReadQuoteAnswer(const QByteArray &Bytes);
