// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quoted/upstream/GatewaySymbol.h"
#include "quoted/upstream/UpstreamAnswer.h"

#include <QStringList>

// Sina's key for a symbol: CON_OP_<contract number> for an option, rt_hk and the code for Hong
// Kong's, sh/sz and the code otherwise.
QString SinaKey(const TGatewaySymbol &Symbol);

// The quote of the option Symbol from the comma-separated fields of Sina's CON_OP_ line (never
// empty: an empty line is an unknown contract, told apart by the caller).
TSymbolQuote ReadSinaOptionLine(const TGatewaySymbol &Symbol, const QStringList &Fields);
