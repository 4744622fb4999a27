// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/PreviousClose.h"

#include "common/InstrumentKind.h"

bool KeepsPreviousClose(const TStockInfo &stock) {
    return stock.CCSL != 0 && !KindOf(stock.SFLX).LimitBases;
}
