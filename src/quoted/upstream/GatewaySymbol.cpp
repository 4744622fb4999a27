// SPDX-License-Identifier: GPL-3.0-or-later
#include "quoted/upstream/GatewaySymbol.h"

#include <QRegularExpression>

namespace {

bool IsOptionCode(const QString &market, const QString &code) {
    static const QRegularExpression shanghai(QStringLiteral(R"(\A10\d{6}\z)"));
    static const QRegularExpression shenzhen(QStringLiteral(R"(\A9[01]\d{6}\z)"));
    if (market == u"sh")
        return shanghai.match(code).hasMatch();
    return market == u"sz" && shenzhen.match(code).hasMatch();
}

// The one place a symbol's kind is decided.
TGatewaySymbol MakeSymbol(const QString &suffix, const QString &market, const QString &code) {
    const TSymbolKind kind = market == u"hk"                ? TSymbolKind::HongKong
                             : IsOptionCode(market, code) ? TSymbolKind::Option
                                                          : TSymbolKind::StockOrFund;
    return TGatewaySymbol{code + u'.' + suffix, market, code, kind};
}

} // namespace

bool TGatewaySymbol::IsHongKongIndex() const {
    static const QRegularExpression letters(QStringLiteral(R"(\A[A-Za-z]+\z)"));
    return Kind == TSymbolKind::HongKong && letters.match(Code).hasMatch();
}

TPlausiblePrices PlausiblePrices(TSymbolKind Kind) {
    switch (Kind) {
    case TSymbolKind::Option:
        return {0.0001, 1e4};
    case TSymbolKind::StockOrFund:
    case TSymbolKind::HongKong:
        break;
    }
    return {0.001, 1e6};
}

QString PreviousPriceName(TSymbolKind Kind) {
    return Kind == TSymbolKind::Option ? QStringLiteral("前结算价") : QStringLiteral("前收盘价");
}

std::optional<TGatewaySymbol> ParseGatewaySymbol(const QString &Symbol) {
    static const QRegularExpression form(
        QStringLiteral(R"(\A([0-9A-Za-z]{1,12})\.(ss|sz|hk)\z)"));
    const QRegularExpressionMatch match = form.match(Symbol);
    if (!match.hasMatch())
        return std::nullopt;
    const QString suffix = match.captured(2);
    return MakeSymbol(suffix,
                      suffix == u"ss"   ? QStringLiteral("sh")
                      : suffix == u"sz" ? QStringLiteral("sz")
                                        : QStringLiteral("hk"),
                      match.captured(1));
}

std::optional<TGatewaySymbol> OptionSymbol(const QString &Code) {
    if (IsOptionCode(QStringLiteral("sh"), Code))
        return MakeSymbol(QStringLiteral("ss"), QStringLiteral("sh"), Code);
    if (IsOptionCode(QStringLiteral("sz"), Code))
        return MakeSymbol(QStringLiteral("sz"), QStringLiteral("sz"), Code);
    return std::nullopt;
}

std::optional<TGatewaySymbol> FundSymbol(const QString &Code) {
    static const QRegularExpression form(QStringLiteral(R"(\A[15]\d{5}\z)"));
    if (!form.match(Code).hasMatch())
        return std::nullopt;
    return Code.startsWith(u'5') ? MakeSymbol(QStringLiteral("ss"), QStringLiteral("sh"), Code)
                                 : MakeSymbol(QStringLiteral("sz"), QStringLiteral("sz"), Code);
}

std::optional<TGatewaySymbol> HongKongGatewaySymbol(const QString &Code) {
    static const QRegularExpression form(QStringLiteral(R"(\A(\d{5}|[A-Za-z]{1,12})\z)"));
    if (!form.match(Code).hasMatch())
        return std::nullopt;
    return MakeSymbol(QStringLiteral("hk"), QStringLiteral("hk"), Code);
}

std::optional<TGatewaySymbol> TermsSymbol(const QString &Code) {
    if (const std::optional<TGatewaySymbol> hongKong = HongKongGatewaySymbol(Code); hongKong && !hongKong->IsHongKongIndex())
        return hongKong;
    return OptionSymbol(Code);
}
