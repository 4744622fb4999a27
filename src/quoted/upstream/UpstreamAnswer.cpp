// SPDX-License-Identifier: GPL-3.0-or-later
#include "quoted/upstream/UpstreamAnswer.h"

#include "common/NumberText.h"

#include <cmath>

namespace {

// A price field that says something: its value and how a reason shows it.
struct TPriceText {
    double Value;
    QString Shown;
};

// Nothing for a field that gives no price ("-", "", a number equal to 0); otherwise the number
// it reads as, or NaN for text that is no number (or beyond the double range), to be refused.
std::optional<TPriceText> ReadPriceText(const QString &Text) {
    constexpr int ShownLength = 30;
    const QString text = Text.trimmed();
    if (text.isEmpty() || text == u"-")
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (ok && value == 0)
        return std::nullopt;
    if (!ok)
        return TPriceText{std::nan(""), text.left(ShownLength)};
    return TPriceText{value, FloatToStr(value)};
}

} // namespace

std::optional<double> PositivePrice(const QString &Text) {
    bool ok = false;
    const double value = Text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= 0)
        return std::nullopt;
    return value;
}

TSymbolQuote UnknownSymbolQuote() {
    TSymbolQuote quote;
    quote.Kind = TSymbolQuote::TKind::Unknown;
    quote.Reason = QStringLiteral("没有这个代码");
    return quote;
}

TSymbolQuote PriceQuote(const TGatewaySymbol &Symbol, const QString &Last, const QString &PreviousClose) {
    TSymbolQuote quote;
    const TPlausiblePrices plausible = PlausiblePrices(Symbol.Kind);
    const std::optional<TPriceText> last = ReadPriceText(Last), previous = ReadPriceText(PreviousClose);
    for (const auto &[price, name] : {std::pair{last, QStringLiteral("价格")},
                                      std::pair{previous, PreviousPriceName(Symbol.Kind)}})
        if (price && !plausible.Holds(price->Value)) {
            quote.Reason = QStringLiteral("%1不合理：%2").arg(name, price->Shown);
            return quote;
        }
    if (!last && !previous) {
        quote.Reason = QStringLiteral("应答中没有 %1 的价格").arg(Symbol.Symbol);
        return quote;
    }
    quote.Kind = TSymbolQuote::TKind::Price;
    quote.Price = last ? last->Value : previous->Value;
    if (previous)
        quote.Previous = previous->Value;
    return quote;
}

TSymbolQuote RepeatedSymbolQuote(const TGatewaySymbol &Symbol) {
    TSymbolQuote quote;
    quote.Reason = QStringLiteral("应答中 %1 出现了不止一次").arg(Symbol.Symbol);
    return quote;
}
