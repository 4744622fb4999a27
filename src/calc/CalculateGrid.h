// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/OptionLimits.h"
#include "calc/RowCalculation.h"
#include "calc/WarrantValuation.h"
#include "common/StockInfo.h"

#include <optional>
#include <vector>

// Shown in the main window's information line when a warrant's prices cannot be used.
inline constexpr auto PriceWarning =
    "操作提示：红色标识的权证价格有误，请填写正确价格或重新获取实盘数据...";

// What one calculation pass made of records 0..count-1: one result per record, and whether any
// record's prices failed the check (the caller then shows PriceWarning).
struct TCalculationPass {
    std::vector<TRowCalculation> Rows;
    bool PriceWarning = false;
};

// One calculation pass over the records 0..count-1 of `stocks` (the store's table, count at most
// MaxStocks): sets or clears each record's PriceValid and computes each row's figures.
// The time value and the implied volatility are NoValue and the row has no model tooltip unless
// `model` is given: then they hold the option model's time value and implied volatility (or
// NoSolution), with its other figures as the tooltip (ValueWarrant).
// Rows of the ETF option rule take their limits from CalcOptionLimits, with S and U the row's
// bases HYQJSJ and BDQSPJ (the price columns where a row has none) and p the fund's parameter
// after `optionLimits`. Rows of a rule without daily limits (Hong Kong) have NoDailyLimit for the
// rise and both limits, and their intrinsic value, deviation, leverage and premium per warrant
// (WarrantMeasures). A record whose prices fail the check has a rise and limits of 0.
TCalculationPass CalculateRows(TStockTable &stocks, int count,
                               const std::optional<TValuationInputs> &model = std::nullopt,
                               const TOptionLimitOverrides &optionLimits = {});
