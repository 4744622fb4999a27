// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/GridModel.h"
#include "calc/OptionLimits.h"
#include "common/StockInfo.h"
#include "calc/WarrantValuation.h"

#include <optional>

// Shown in the main window's information line when a warrant's prices cannot be used.
inline constexpr auto PriceWarning =
    "操作提示：红色标识的权证价格有误，请填写正确价格或重新获取实盘数据...";

// One calculation pass over grid rows 1..count with the records 0..count-1 of `stocks` (the
// store's table): rewrites columns 0, 2-6 and 8-13, sets or clears each record's PriceValid.
// Returns true when any row's prices failed the check (the caller then shows PriceWarning).
// Columns 9 "时间价值" and 13 "隐含波动率" show "***" and have no tooltip unless `model` is given:
// then they hold the option model's time value and implied volatility, with its other figures
// as the tooltip of both cells (ValueWarrant).
// Rows of the ETF option rule take their limits from CalcOptionLimits, with S and U the row's
// bases HYQJSJ and BDQSPJ (the price columns where a row has none) and p the fund's parameter
// after `optionLimits`; they show their prices (columns 2, 3, 5, 6, 8, 9 and 10) with four decimals.
// Rows of a rule without daily limits (Hong Kong) show "—" in columns 4, 5 and 6 and their
// intrinsic value, deviation, leverage and premium per warrant (WarrantMeasures).
// REQUIRES: the grid holds count + 1 rows of 16 columns.
bool CalculateGrid(TGridModel &grid, TStockTable &stocks, int count,
                   const std::optional<TValuationInputs> &model = std::nullopt,
                   const TOptionLimitOverrides &optionLimits = {});
