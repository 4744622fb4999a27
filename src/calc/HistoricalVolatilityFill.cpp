// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/HistoricalVolatilityFill.h"

#include <QHash>

#include <cmath>
#include <memory>

namespace {

// One fill under way: the underlyings still to fetch and what the others gave.
struct TFill {
    QList<TStockInfo> rows;
    TUnderlyingLookUp lookUp;
    std::function<void(const THistoricalVolatilityFill &)> done;
    QStringList symbols;                       // distinct, in the order of the rows
    QHash<QString, const TStockInfo *> firstRow; // of each symbol
    QHash<QString, TVolatilityResult> results;   // by symbol
};

QString SymbolOf(const TStockInfo &row) {
    const QString code = row.GPCode.trimmed();
    return code.isEmpty() ? QString() : KindOf(row.SFLX).Symbol(code);
}

void Finish(const TFill &fill) {
    THistoricalVolatilityFill found;
    for (const TStockInfo &row : fill.rows) {
        const QString symbol = SymbolOf(row);
        const auto result = fill.results.constFind(symbol);
        found.Volatilities << (result != fill.results.cend() && result->Figures ? FilledVolatility(*result->Figures)
                                                                               : std::nullopt);
        if (symbol.isEmpty())
            found.Reasons << QStringLiteral("%1：没有正股代码").arg(row.QZCode.trimmed());
    }
    for (const QString &symbol : fill.symbols) {
        const TVolatilityResult &result = fill.results[symbol];
        const QString code = fill.firstRow[symbol]->GPCode.trimmed();
        if (!result.Figures)
            found.Reasons << QStringLiteral("%1：%2").arg(code, result.Failure);
        else if (!FilledVolatility(*result.Figures))
            found.Reasons << QStringLiteral("%1：日线不足 %2 个交易日").arg(code).arg(VolatilityWindows[FilledWindow] + 1);
    }
    fill.done(found);
}

void FetchFrom(const std::shared_ptr<TFill> &fill, qsizetype next) {
    if (next == fill->symbols.size()) {
        Finish(*fill);
        return;
    }
    const QString symbol = fill->symbols[next];
    const TStockInfo &row = *fill->firstRow[symbol];
    fill->lookUp(row.GPCode.trimmed(), KindOf(row.SFLX), [fill, symbol, next](const TVolatilityResult &result) {
        fill->results.insert(symbol, result);
        FetchFrom(fill, next + 1);
    });
}

} // namespace

std::optional<double> FilledVolatility(const THistoricalVolatility &Figures) {
    const std::optional<double> figure = Figures.Figures[FilledWindow];
    if (!figure)
        return std::nullopt;
    return std::round(*figure * 1e4) / 1e4;
}

void FetchHistoricalVolatilities(const QList<TStockInfo> &Rows, TUnderlyingLookUp LookUp,
                                 std::function<void(const THistoricalVolatilityFill &)> Done) {
    auto fill = std::make_shared<TFill>();
    fill->rows = Rows;
    fill->lookUp = std::move(LookUp);
    fill->done = std::move(Done);
    for (const TStockInfo &row : fill->rows) {
        const QString symbol = SymbolOf(row);
        if (!symbol.isEmpty() && !fill->firstRow.contains(symbol)) {
            fill->symbols << symbol;
            fill->firstRow.insert(symbol, &row);
        }
    }
    FetchFrom(fill, 0);
}
