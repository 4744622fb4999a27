// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <cstdio>

// `velmora-cli volatility CODE…`: each code given alone, asked on the market of its code alone
// (ExchangeSymbol, KindOfBareCode); prints to `out` the header line "代码", "20日", "60日", "250日",
// "截至" and one line per code, tab-separated UTF-8: the code, each window's historical
// volatility as "0.00%" (or "数据不足" when the history is too short) and the date of the last
// close as YYYY-MM-DD. A code whose history could not be fetched gets its code and empty fields,
// and its reason goes to `err`. QuoteServer: the server to ask; empty: the QuoteServer setting.
// Returns 0, or PricesKeptStatus (3) when some history could not be fetched.
// REQUIRES: a QCoreApplication exists.
int RunVolatilityCommand(const QStringList &Codes, const QString &QuoteServer, std::FILE *out, std::FILE *err);
