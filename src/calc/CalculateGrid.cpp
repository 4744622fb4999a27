// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/CalculateGrid.h"

#include "common/InstrumentKind.h"
#include "common/NumberText.h"
#include "calc/RowLimits.h"
#include "calc/Valuation.h"

#include <algorithm>
#include <optional>

namespace {

const QString NoValue = QStringLiteral("***");

QString PercentOrNoValue(const std::optional<double> &value) {
    return value ? FormatPercent(*value) : NoValue;
}

} // namespace

bool CalculateGrid(TGridModel &grid, TStockTable &stocks, int count,
                   const std::optional<TValuationInputs> &model,
                   const TOptionLimitOverrides &optionLimits) {
    // Never beyond the table or the grid, whatever the caller passes.
    count = std::min({count, MaxStocks, grid.RowCount() - 1});
    bool warning = false;
    for (int r = 1; r <= count; ++r) {
        TStockInfo &stock = stocks[r - 1];
        const double W = stock.ZXQZJG;
        const double S = stock.ZXGPJG;
        const double K = stock.XQJG;
        const double A = stock.XQBL;
        const TInstrumentKind &kind = KindOf(stock.SFLX);

        grid.SetCell(0, r, QString::number(r));
        const auto price = [&stock](double value) { return FormatRowPrice(value, stock.SFLX); };
        grid.SetCell(2, r, price(W));
        grid.SetCell(3, r, price(S));

        TPriceLimits limits;
        if (PricesValid(S, W, A)) {
            stock.PriceValid = true;
            limits = RowLimits(stock, optionLimits);
        } else {
            stock.PriceValid = false;
            warning = true;
        }
        if (kind.HasDailyLimits()) {
            grid.SetCell(4, r, FormatPercent(limits.rise * 100));
            grid.SetCell(5, r, price(limits.upper));
            const double lower = limits.lower >= 0 ? limits.lower : 0; // also not-a-number
            grid.SetCell(6, r, price(lower));
        } else {
            for (const int col : {4, 5, 6})
                grid.SetCell(col, r, QString::fromUtf8(NoLimitText));
        }

        const TWarrantMeasures measures = WarrantMeasures(stock.QZLX, S, K, W, A, kind.PerWarrant);
        grid.SetCell(8, r, price(measures.Intrinsic));
        // Off, both cells show "***" and have no tooltip, as before the model existed.
        TWarrantValuation valuation;
        TGridModel::TToolTipMaker toolTip;
        if (model) {
            valuation = ValueWarrant(stock, *model);
            toolTip = [valuation] { return valuation.ToolTip(); };
        }
        grid.SetCell(9, r, valuation.TimeValue);
        grid.SetToolTip(9, r, toolTip);
        grid.SetCell(10, r, price(measures.Deviation));
        grid.SetCell(11, r, PercentOrNoValue(measures.Leverage));
        grid.SetCell(12, r, PercentOrNoValue(measures.Premium));
        grid.SetCell(13, r, valuation.ImpliedVolatility);
        grid.SetToolTip(13, r, std::move(toolTip));
    }
    // The index cells take their colour from PriceValid, which the texts do not carry: tell the
    // views to repaint them even where the row number is unchanged.
    if (count > 0)
        emit grid.headerDataChanged(Qt::Vertical, 0, count - 1);
    return warning;
}
