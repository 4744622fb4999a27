#pragma once

#include <QHash>
#include <QString>

#include <optional>

// What one upstream service's answer says about one symbol asked for.
struct TSymbolQuote {
    enum class TKind {
        Price,   // Price holds the last price, or the previous close when there was no trade
        Unknown, // the service does not know the security: no other service is asked
        Failed,  // this answer gives no usable price for it (missing, another symbol's, no number)
    };
    TKind Kind = TKind::Failed;
    double Price = 0;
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
// The quote of Symbol from its last price and previous close as the service gives them
// (LastOrPreviousClose), or a failure saying the answer holds no price for it.
TSymbolQuote PriceQuote(const QString &Symbol, const QString &Last, const QString &PreviousClose);
