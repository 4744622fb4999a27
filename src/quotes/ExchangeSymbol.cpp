#include "ExchangeSymbol.h"

QString ExchangeSymbol(const QString &Code) {
    return Code + (Code.startsWith(u'0') ? QStringLiteral(".sz") : QStringLiteral(".ss"));
}
