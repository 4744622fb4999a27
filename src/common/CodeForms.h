// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The shapes a code of the list can take, which the kinds of instrument (InstrumentKind.h) and
// the quote symbols (QuoteSymbol.h) name. Nothing is trimmed: the callers trim as they need.

// Exactly `length` ASCII digits.
bool AllDigits(const QString &code, qsizetype length);
// Only ASCII digits (an empty code too).
bool OnlyDigits(const QString &code);
// 1 to 12 ASCII letters: a Hong Kong index's name (HSI, HSCEI).
bool IndexName(const QString &code);
