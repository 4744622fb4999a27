// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WindowVolatilityLookup.h"

#include <algorithm>

TWindowVolatilityLookup::TWindowVolatilityLookup(const QString &QuoteServer) : m_client(QuoteServer) {}

void TWindowVolatilityLookup::LookUp(const QString &code, const TInstrumentKind &kind, TDone done) {
    m_client.LookUp(kind.Symbol(code), [this, code, done = std::move(done)](const TVolatilityResult &result) {
        if (result.Figures)
            m_fetched.insert(code, *result.Figures);
        done(result);
    });
}

std::optional<THistoricalVolatility> TWindowVolatilityLookup::Fetched(const QString &Code) const {
    const auto found = m_fetched.constFind(Code.trimmed());
    if (found == m_fetched.cend())
        return std::nullopt;
    return *found;
}

void AddHistoricalVolatilityToolTips(TGridModel &Grid, const TStockTable &Stocks, int Count,
                                     const TWindowVolatilityLookup &Lookup) {
    constexpr int impliedVolatility = ColumnIndex(TGridColumn::ImpliedVolatility);
    for (int r = 1; r <= std::min(Count, Grid.RowCount() - 1); ++r) {
        const std::optional<THistoricalVolatility> figures = Lookup.Fetched(Stocks[r - 1].GPCode);
        const QString tip = Grid.ToolTip(impliedVolatility, r);
        if (!figures || tip.isEmpty())
            continue;
        Grid.SetToolTip(impliedVolatility, r,
                        tip + QStringLiteral("\n正股%1日历史波动率：%2（截至 %3）")
                                  .arg(VolatilityWindows[FilledWindow])
                                  .arg(VolatilityText(figures->Figures[FilledWindow]),
                                       figures->LastClose.toString(Qt::ISODate)));
    }
}
