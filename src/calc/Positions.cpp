// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/Positions.h"

#include "calc/ExerciseClose.h"
#include "calc/OptionMargin.h"
#include "calc/OptionModel.h"
#include "calc/Valuation.h"
#include "common/InstrumentKind.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double DaysPerYear = 365;

// The exercise date's day, as the option model reads it (the whole part of the date-time value).
std::optional<QDate> ExerciseDate(const TStockInfo &stock) {
    const double day = std::trunc(stock.XQRQ);
    if (!std::isfinite(day) || std::fabs(day) > 1e8)
        return std::nullopt;
    return QDate(1899, 12, 30).addDays(qint64(day));
}

std::optional<double> Finite(double value) {
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

void SetGreeks(TPosition &position, const TStockInfo &stock, const TValuationInputs &model, double unit) {
    const std::optional<QDate> exercise = ExerciseDate(stock);
    const double S = stock.ZXGPJG, K = stock.XQJG, sigma = stock.JGBDL;
    if (!exercise || !model.ValuationDate.isValid() || !(S > 0) || !(K > 0) || !(sigma > 0))
        return;
    const qint64 days = model.ValuationDate.daysTo(*exercise);
    if (days <= 0)
        return;
    const TOptionGreeks greeks =
        ScaledGreeks(BlackScholesGreeks(stock.QZLX == 0, S, K, days / DaysPerYear, model.RiskFreeRate, sigma),
                     stock.XQBL * unit * double(position.Quantity));
    if (!std::isfinite(greeks.Delta))
        return;
    position.DeltaShares = greeks.Delta;
    position.DeltaPerPercent = greeks.Delta * S / 100;
    position.Gamma = Finite(greeks.Gamma * S / 100);
    position.Vega = Finite(greeks.Vega);
    position.Theta = Finite(greeks.Theta);
}

void SetMargin(TPosition &position, const TStockInfo &stock, double unit) {
    if (!stock.HYQJSJ || !stock.BDQSPJ || !(*stock.HYQJSJ > 0) || !(*stock.BDQSPJ > 0))
        return;
    position.Margin = Finite(OptionMarginPerContract(stock.QZLX == 0, *stock.HYQJSJ, *stock.BDQSPJ, stock.XQJG, unit) *
                             double(std::llabs(position.Quantity)));
}

void AddTo(TPositionSum &sum, const TPosition &position, bool perUnderlying) {
    sum.MarketValue.Add(position.MarketValue);
    sum.Profit.Add(position.Profit);
    sum.DayProfit.Add(position.DayProfit);
    if (perUnderlying) {
        sum.DeltaShares.Add(position.DeltaShares);
        sum.Gamma.Add(position.Gamma);
    }
    sum.DeltaPerPercent.Add(position.DeltaPerPercent);
    sum.Vega.Add(position.Vega);
    sum.Theta.Add(position.Theta);
    if (position.MarginDue)
        sum.Margin.Add(position.Margin);
    if (position.Profit)
        sum.CostValue.Add(position.Cost * double(std::llabs(position.Quantity)) * double(*position.Unit));
}

void SetPercent(TPositionSum &sum) {
    if (sum.Profit.Value && sum.CostValue.Value && *sum.CostValue.Value > 0)
        sum.ProfitPercent = *sum.Profit.Value / *sum.CostValue.Value * 100;
}

// The price a row's day P&L is taken against: an option's previous settlement HYQJSJ (a kind
// with limit bases), every other row's previous close ZRSPJ, which the refresh fetches for it
// while it is held.
std::optional<double> DayBase(const TStockInfo &stock) {
    return KindOf(stock.SFLX).LimitBases ? stock.HYQJSJ : stock.ZRSPJ;
}

} // namespace

void TFigureSum::Add(const std::optional<double> &figure) {
    if (!figure) {
        Partial = true;
        return;
    }
    Value = Value.value_or(0) + *figure;
}

TExerciseValue ExerciseValue(const TStockInfo &stock, std::optional<double> close) {
    TExerciseValue value;
    value.AtExerciseClose = close.has_value();
    value.FiveCloseAverage = close && ExercisedAtFiveCloseAverage(stock);
    value.Underlying = close.value_or(stock.ZXGPJG);
    value.PerUnit = stock.XQBL * std::max(IntrinsicValue(stock.QZLX, value.Underlying, stock.XQJG), 0.0);
    return value;
}

TPosition ValuePosition(const TStockInfo &stock, int record, const TPositionInputs &inputs) {
    TPosition position;
    position.Record = record;
    position.Code = stock.QZCode;
    position.Name = stock.QZName;
    position.UnderlyingCode = stock.GPCode;
    position.UnderlyingName = stock.GPName;
    position.SFLX = stock.SFLX;
    position.Quantity = stock.CCSL;
    position.Unit = RowContractUnit(stock);
    position.Cost = stock.CBJ;
    position.Price = stock.ZXQZJG;
    const std::optional<QDate> exercise = ExerciseDate(stock);
    if (exercise && inputs.Today.isValid() && *exercise < inputs.Today) {
        position.Expired = ExerciseValue(stock, inputs.ExerciseClose ? inputs.ExerciseClose(stock) : std::nullopt);
        position.Price = position.Expired->PerUnit;
    }
    position.MarginDue = position.Quantity < 0 && KindOf(stock.SFLX).LimitBases && !position.Expired;
    if (!position.Unit)
        return position;
    const double size = double(position.Quantity) * double(*position.Unit);
    position.CallLevel = CallLevelState(stock);
    if (position.CallLevel.Residual == TResidualValue::NotYetFixed)
        return position;
    const double worth = position.CallLevel.Called ? 0 : position.Price;
    position.MarketValue = Finite(worth * size);
    if (position.Cost > 0) {
        position.Profit = Finite((worth - position.Cost) * size);
        if (position.Profit)
            position.ProfitPercent = *position.Profit / (position.Cost * std::fabs(size)) * 100;
    }
    if (position.Expired || position.CallLevel.Called)
        return position;
    if (const std::optional<double> previous = DayBase(stock); previous && *previous > 0)
        position.DayProfit = Finite((position.Price - *previous) * size);
    if (inputs.Model && !KindOf(stock.SFLX).ModelRefusal) // a bull/bear contract is no option
        SetGreeks(position, stock, *inputs.Model, double(*position.Unit));
    if (position.MarginDue)
        SetMargin(position, stock, double(*position.Unit));
    return position;
}

TPositionTable PositionTable(const TStockTable &stocks, int count, const TPositionInputs &inputs) {
    TPositionTable table;
    count = std::clamp(count, 0, MaxStocks);
    QHash<QString, size_t> groupOf; // an underlying's code: its subtotal's index
    std::vector<std::pair<size_t, TPosition>> grouped;
    for (int i = 0; i < count; ++i) {
        if (stocks[size_t(i)].CCSL == 0)
            continue;
        TPosition position = ValuePosition(stocks[size_t(i)], i, inputs);
        auto group = groupOf.constFind(position.UnderlyingCode);
        if (group == groupOf.cend()) {
            group = groupOf.insert(position.UnderlyingCode, table.Subtotals.size());
            TPositionSum &sum = table.Subtotals.emplace_back();
            sum.UnderlyingCode = position.UnderlyingCode;
            sum.UnderlyingName = position.UnderlyingName;
        }
        AddTo(table.Subtotals[*group], position, true);
        AddTo(table.Total, position, false);
        grouped.emplace_back(*group, std::move(position));
    }
    // Grouped by underlying, in the order the underlyings were met, each group in the list's order.
    std::stable_sort(grouped.begin(), grouped.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (auto &[group, position] : grouped)
        table.Positions.push_back(std::move(position));
    for (TPositionSum &sum : table.Subtotals)
        SetPercent(sum);
    SetPercent(table.Total);
    return table;
}
