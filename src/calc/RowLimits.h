// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/OptionLimits.h"
#include "calc/PriceLimits.h"
#include "common/StockInfo.h"

// The daily limits of a row under its kind's limit rule (InstrumentKind.h names the rule, this
// maps it to its function): the two warrant rules on the row's prices, the ETF option rule on
// its bases HYQJSJ and BDQSPJ (the price columns where the row has none) with p the fund's
// parameter after `optionLimits`; all three 0 for a kind without daily limits.
// REQUIRES: PricesValid(ZXGPJG, ZXQZJG, XQBL).
TPriceLimits RowLimits(const TStockInfo &stock, const TOptionLimitOverrides &optionLimits);
