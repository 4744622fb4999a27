#pragma once

#include <QString>

// The quote symbol of a warrant's or stock's code: the code as stored followed by ".sz" when its
// first character is '0' (Shenzhen), ".ss" for any other first character (Shanghai). An empty
// code gives ".ss" alone. Nothing is trimmed.
QString ExchangeSymbol(const QString &Code);
