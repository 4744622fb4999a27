// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The quote symbols the quote requests ask: a code followed by the suffix of its exchange
// (".sz", ".ss", ".hk"; common/QuoteSymbol.h), the market chosen by the kind of instrument
// (common/InstrumentKind.h).

// The symbol of a code of a row of rule SFLX: the row's kind's. Only rows of the Hong Kong kind
// are asked on the Hong Kong market (HongKongSymbol); the mainland kinds' codes go by the
// mainland's code ranges (MainlandSymbol), whatever their form.
QString RowSymbol(const QString &Code, int SFLX);

// The symbol of a code given alone, where no row exists (velmora-cli volatility, the dialog's
// "取历史波动率" before a rule is chosen): the symbol of KindOfBareCode's kind. Today 5 digits or
// letters only (1 to 12) are Hong Kong's, as given ("12345.hk", "HSI.hk"), any other code the
// mainland's. Nothing is trimmed.
QString ExchangeSymbol(const QString &Code);
