// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/ListCommands.h"
#include "common/StockInfo.h"

#include <QList>

#include <cstdio>

// Gives every row `velmora-cli add` is about to write what its options ask: the quantity
// (CCSL) and cost (CBJ) given, and with --volatility hv60 the 60-day historical volatility of
// its underlying (JGBDL), each underlying's history fetched once from the add's quote server. A
// row whose underlying gave no figure keeps the volatility its look-up gave; each reason is
// named on `err`. Returns false when some row got no volatility.
// REQUIRES: a QCoreApplication exists.
bool FillAddedRows(const TAddOptions &options, QList<TStockInfo> &added, std::FILE *err);
