#include "UpstreamAnswer.h"

#include <cmath>

namespace {

std::optional<double> PositivePrice(const QString &text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= 0)
        return std::nullopt;
    return value;
}

} // namespace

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
    } else {
        quote.Reason = QStringLiteral("应答中没有 %1 的价格").arg(Symbol);
    }
    return quote;
}
