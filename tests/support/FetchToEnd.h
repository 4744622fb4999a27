// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quotes/QuoteClient.h"

#include <QEventLoop>

#include <optional>

// For tests and benchmarks, which may wait where the program may not: the result of one
// TQuoteClient::FetchQuote, waited for with an event loop.
inline TQuoteResult FetchToEnd(TQuoteClient &Client, const QString &Symbol, const QString &FormatCode) {
    std::optional<TQuoteResult> result;
    QEventLoop loop;
    Client.FetchQuote(Symbol, FormatCode, [&](const TQuoteResult &given) {
        result = given;
        loop.quit();
    });
    if (!result)
        loop.exec();
    return *result;
}
