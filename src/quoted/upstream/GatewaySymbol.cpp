// SPDX-License-Identifier: GPL-3.0-or-later
#include "quoted/upstream/GatewaySymbol.h"

#include <QRegularExpression>

namespace {

bool IsShanghaiOptionCode(const QString &code) {
    static const QRegularExpression form(QStringLiteral(R"(\A10\d{6}\z)"));
    return form.match(code).hasMatch();
}

bool IsShenzhenOptionCode(const QString &code) {
    static const QRegularExpression form(QStringLiteral(R"(\A9[01]\d{6}\z)"));
    return form.match(code).hasMatch();
}

} // namespace

bool TGatewaySymbol::IsOption() const {
    if (IsHongKong())
        return false;
    return Market == u"sh" ? IsShanghaiOptionCode(Code) : IsShenzhenOptionCode(Code);
}

bool TGatewaySymbol::IsHongKongIndex() const {
    static const QRegularExpression letters(QStringLiteral(R"(\A[A-Za-z]+\z)"));
    return IsHongKong() && letters.match(Code).hasMatch();
}

std::optional<TGatewaySymbol> ParseGatewaySymbol(const QString &Symbol) {
    static const QRegularExpression form(
        QStringLiteral(R"(\A([0-9A-Za-z]{1,12})\.(ss|sz|hk)\z)"));
    const QRegularExpressionMatch match = form.match(Symbol);
    if (!match.hasMatch())
        return std::nullopt;
    const QString suffix = match.captured(2);
    return TGatewaySymbol{Symbol,
                          suffix == u"ss"   ? QStringLiteral("sh")
                          : suffix == u"sz" ? QStringLiteral("sz")
                                            : QStringLiteral("hk"),
                          match.captured(1)};
}

std::optional<TGatewaySymbol> OptionSymbol(const QString &Code) {
    if (IsShanghaiOptionCode(Code))
        return TGatewaySymbol{Code + QStringLiteral(".ss"), QStringLiteral("sh"), Code};
    if (IsShenzhenOptionCode(Code))
        return TGatewaySymbol{Code + QStringLiteral(".sz"), QStringLiteral("sz"), Code};
    return std::nullopt;
}

std::optional<TGatewaySymbol> FundSymbol(const QString &Code) {
    static const QRegularExpression form(QStringLiteral(R"(\A[15]\d{5}\z)"));
    if (!form.match(Code).hasMatch())
        return std::nullopt;
    return Code.startsWith(u'5') ? TGatewaySymbol{Code + QStringLiteral(".ss"), QStringLiteral("sh"), Code}
                                 : TGatewaySymbol{Code + QStringLiteral(".sz"), QStringLiteral("sz"), Code};
}

std::optional<TGatewaySymbol> HongKongSymbol(const QString &Code) {
    static const QRegularExpression form(QStringLiteral(R"(\A(\d{5}|[A-Za-z]{1,12})\z)"));
    if (!form.match(Code).hasMatch())
        return std::nullopt;
    return TGatewaySymbol{Code + QStringLiteral(".hk"), QStringLiteral("hk"), Code};
}
