// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quoted/upstream/UpstreamOptionTerms.h"

#include <QHash>
#include <QString>

#include <optional>

// What one upstream service's answer says about one symbol asked for.
struct TSymbolQuote {
    enum class TKind {
        Price,   // Price holds the last price, or the previous close (an option's previous
                 // settlement) when there was no trade
        Unknown, // the service does not know the security: no other service is asked for a
                 // stock or fund; an option is passed on (not every service carries each exchange's)
        Failed,  // this answer gives no usable price for it (missing, another symbol's, no number)
    };
    TKind Kind = TKind::Failed;
    double Price = 0;
    // For Price: the previous close of a stock or fund, the previous settlement of an option,
    // when the answer gives it as a positive number.
    std::optional<double> Previous;
    QString Name; // for Price: the security's short name, when the answer gives it
    std::optional<TOptionTerms> Terms; // for an option's Price, when the answer gives them all
    QString Reason; // for Failed and Unknown: why, for the log and the client
};

// What one upstream answer says: a failure of the whole answer (an unrecognisable body, the
// service refusing us), which sends every symbol to the next service, or one TSymbolQuote per
// symbol asked for, keyed by TGatewaySymbol::Symbol.
struct TUpstreamAnswer {
    std::optional<QString> Failure;
    QHash<QString, TSymbolQuote> Quotes;
};

// The price to answer from a last price and a previous close as the services give them (texts,
// "-" or empty for none): the last price when it is a positive number, else the previous close
// when that is (a security with no trade yet today, or suspended); nothing otherwise.
std::optional<double> LastOrPreviousClose(const QString &Last, const QString &PreviousClose);

// The quote of a security the service says it does not know.
TSymbolQuote UnknownSymbolQuote();
// The quote of Symbol from its last price and previous close (an option's previous settlement)
// as the service gives them (LastOrPreviousClose), with that previous price, or a failure saying
// the answer holds no price for it.
TSymbolQuote PriceQuote(const QString &Symbol, const QString &Last, const QString &PreviousClose);
// A positive finite number from a service's text; nothing for "-", "", 0 or anything else.
std::optional<double> PositivePrice(const QString &Text);
