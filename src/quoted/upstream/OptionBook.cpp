// SPDX-License-Identifier: GPL-3.0-or-later
#include "quoted/upstream/OptionBook.h"

#include "quoted/upstream/GatewaySymbol.h"

#include <cmath>

std::optional<double> OptionBookPrice(const QString &Text) {
    const std::optional<double> value = FiniteNumber(Text);
    if (!value || !PlausiblePrices(TSymbolKind::Option).Holds(*value))
        return std::nullopt;
    return value;
}

std::optional<qint64> ContractCount(const QString &Text) {
    bool ok = false;
    const qint64 value = Text.trimmed().toLongLong(&ok);
    if (!ok || value < 0)
        return std::nullopt;
    return value;
}

std::optional<double> FiniteNumber(const QString &Text) {
    bool ok = false;
    const double value = Text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

void ReadBookSide(const QString &PriceText, const QString &SizeText, std::optional<double> &Price,
                  std::optional<qint64> &Size) {
    Price = OptionBookPrice(PriceText);
    Size = Price ? ContractCount(SizeText) : std::nullopt;
}
