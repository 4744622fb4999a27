// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quoted/upstream/GatewaySymbol.h"
#include "quoted/upstream/OptionBook.h"
#include "quoted/upstream/UpstreamOptionTerms.h"

#include <QDateTime>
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
        Failed,  // this answer gives no usable price for it (missing, another symbol's, no number,
                 // an implausible price, its statement twice)
    };
    TKind Kind = TKind::Failed;
    double Price = 0;
    // For Price: the previous close of a stock or fund, the previous settlement of an option,
    // when the answer gives it (a plausible price).
    std::optional<double> Previous;
    QString Name; // for Price: the security's short name, when the answer gives it
    std::optional<TOptionTerms> Terms; // for an option's Price, when the answer gives them all
    std::optional<TOptionBook> Book;   // for an option's Price: its book, volume and limits
    // For Price: the quote's own time as the service states it (a moment, held in UTC), when the
    // answer gives one; a close kept over a holiday has the close's time, not the fetch's.
    std::optional<QDateTime> Time;
    QString Reason; // for Failed and Unknown: why, for the log and the client
};

// What one upstream answer says: a failure of the whole answer (an unrecognisable body, the
// service refusing us), which sends every symbol to the next service, or one TSymbolQuote per
// symbol asked for, keyed by TGatewaySymbol::Symbol.
struct TUpstreamAnswer {
    std::optional<QString> Failure;
    QHash<QString, TSymbolQuote> Quotes;
};

// The quote of a security the service says it does not know.
TSymbolQuote UnknownSymbolQuote();
// The quote of Symbol from its last price and previous close (an option's previous settlement)
// as the service gives them (texts; "-", "" or 0 for none): the last price, else the previous
// one (a security with no trade yet today, or suspended), with that previous price. A failure
// says the answer holds no price for it, or names a price that is no plausible one for its kind
// (PlausiblePrices): "价格不合理：1E308", "前收盘价不合理：-2".
TSymbolQuote PriceQuote(const TGatewaySymbol &Symbol, const QString &Last, const QString &PreviousClose);
// The quote of Symbol when its statement appears more than once in one answer: a failure.
TSymbolQuote RepeatedSymbolQuote(const TGatewaySymbol &Symbol);
// A positive finite number from a service's text; nothing for "-", "", 0 or anything else.
std::optional<double> PositivePrice(const QString &Text);
