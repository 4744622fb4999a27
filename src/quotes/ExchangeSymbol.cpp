// SPDX-License-Identifier: GPL-3.0-or-later
#include "quotes/ExchangeSymbol.h"

#include "common/InstrumentKind.h"

QString RowSymbol(const QString &Code, int SFLX) { return KindOf(SFLX).Symbol(Code); }

QString ExchangeSymbol(const QString &Code) { return KindOfBareCode(Code).Symbol(Code); }
