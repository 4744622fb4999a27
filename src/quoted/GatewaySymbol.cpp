#include "GatewaySymbol.h"

#include <QRegularExpression>

std::optional<TGatewaySymbol> ParseGatewaySymbol(const QString &Symbol) {
    static const QRegularExpression form(
        QStringLiteral(R"(\A([0-9A-Za-z]{1,12})\.(ss|sz)\z)"));
    const QRegularExpressionMatch match = form.match(Symbol);
    if (!match.hasMatch())
        return std::nullopt;
    return TGatewaySymbol{Symbol, match.captured(2) == u"ss" ? QStringLiteral("sh") : QStringLiteral("sz"),
                          match.captured(1)};
}
