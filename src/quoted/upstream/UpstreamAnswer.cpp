// SPDX-License-Identifier: GPL-3.0-or-later
#include "quoted/upstream/UpstreamAnswer.h"

#include <cmath>

std::optional<double> PositivePrice(const QString &Text) {
    bool ok = false;
    const double value = Text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= 0)
        return std::nullopt;
    return value;
}

std::optional<double> LastOrPreviousClose(const QString &Last, const QString &PreviousClose) {
    if (const std::optional<double> last = PositivePrice(Last))
        return last;
    return PositivePrice(PreviousClose);
}

TSymbolQuote UnknownSymbolQuote() {
    TSymbolQuote quote;
    quote.Kind = TSymbolQuote::TKind::Unknown;
    quote.Reason = QStringLiteral("没有这个代码");
    return quote;
}

TSymbolQuote PriceQuote(const QString &Symbol, const QString &Last, const QString &PreviousClose) {
    TSymbolQuote quote;
    if (const std::optional<double> price = LastOrPreviousClose(Last, PreviousClose)) {
        quote.Kind = TSymbolQuote::TKind::Price;
        quote.Price = *price;
        quote.Previous = PositivePrice(PreviousClose);
    } else {
        quote.Reason = QStringLiteral("应答中没有 %1 的价格").arg(Symbol);
    }
    return quote;
}
