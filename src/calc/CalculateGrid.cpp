// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/CalculateGrid.h"

#include "calc/RowLimits.h"
#include "common/InstrumentKind.h"
#include "calc/Valuation.h"

#include <algorithm>
#include <optional>

namespace {

TFigure FigureOrNoValue(const std::optional<double> &value) {
    return value ? TFigure(*value) : TFigure(TNoFigure::NoValue);
}

// The rise and the limits: "—" without daily limits; 0 when the prices failed the check.
void SetLimits(TRowCalculation &row, const TStockInfo &stock, const TOptionLimitOverrides &optionLimits) {
    if (!KindOf(stock.SFLX).HasDailyLimits()) {
        row.Rise = row.Upper = row.Lower = TNoFigure::NoDailyLimit;
        return;
    }
    const TPriceLimits limits = row.PriceValid ? RowLimits(stock, optionLimits) : TPriceLimits{};
    row.Rise = limits.rise * 100;
    row.Upper = limits.upper;
    row.Lower = limits.lower >= 0 ? limits.lower : 0; // also not-a-number
}

void SetModelFigures(TRowCalculation &row, const TWarrantValuation &valuation) {
    row.TimeValue = valuation.TimeValueFigure;
    row.ImpliedVolatility = valuation.ImpliedVolatilityFigure;
    row.ModelToolTip = [valuation] { return valuation.ToolTip(); };
}

} // namespace

TCalculationPass CalculateRows(TStockTable &stocks, int count,
                               const std::optional<TValuationInputs> &model,
                               const TOptionLimitOverrides &optionLimits) {
    TCalculationPass pass;
    count = std::clamp(count, 0, MaxStocks);
    pass.Rows.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        TStockInfo &stock = stocks[i];
        TRowCalculation &row = pass.Rows[size_t(i)];
        const double W = stock.ZXQZJG;
        const double S = stock.ZXGPJG;
        const double K = stock.XQJG;
        const double A = stock.XQBL;
        const TInstrumentKind &kind = KindOf(stock.SFLX);

        row.PriceValid = PricesValid(S, W, A);
        stock.PriceValid = row.PriceValid;
        pass.PriceWarning |= !row.PriceValid;
        SetLimits(row, stock, optionLimits);

        const TWarrantMeasures measures = WarrantMeasures(stock.QZLX, S, K, W, A, kind.PerWarrant);
        row.Intrinsic = measures.Intrinsic;
        row.Deviation = measures.Deviation;
        row.Leverage = FigureOrNoValue(measures.Leverage);
        row.Premium = FigureOrNoValue(measures.Premium);
        row.CallLevel = CallLevelState(stock);
        if (model && kind.ModelRefusal)
            row.ModelToolTip = [refusal = kind.ModelRefusal] { return QString::fromUtf8(refusal); };
        else if (model)
            SetModelFigures(row, ValueWarrant(stock, *model));
    }
    return pass;
}
