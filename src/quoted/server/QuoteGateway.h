// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quoted/upstream/GatewaySymbol.h"
#include "quoted/upstream/UpstreamFetch.h"
#include "quoted/upstream/UpstreamSource.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The gateway's answer to one request of the window's form.
struct TGatewayAnswer {
    int Status = 200;  // 200 with the price, 404 unknown, 502 every service failed, 504 every one timed out
    QByteArray Body;   // 200: the price in the general number format and CR LF; else a one-line reason
    int DelayMinutes = 0; // 200: how late the price is (TUpstreamSource::DelayMinutes), sent as a header
    // 200 with the last price: the quote's own time as the service stated it, sent as a header
    // (QuoteTimeHeader); none when it stated none that could be read. A previous close has none.
    std::optional<QDateTime> QuoteTime{};
};


// What the gateway found for one symbol.
struct TQuoteOutcome {
    TGatewaySymbol Symbol;
    int Status = 200;   // as TGatewayAnswer::Status
    TSymbolQuote Quote; // for 200: a Price
    QString Source;     // for 200: the service that gave it
    int DelayMinutes = 0; // for 200: how late that service's price is
    QString Reason;     // otherwise: one line naming the symbol and why (each service's failure)
};

// Which price of the window's form is asked: format=a the last price, format=p the previous
// close (an option's previous settlement).
enum class TPriceFormat { Last, Previous };

// The answer of the window's form for Outcome's price in Format.
TGatewayAnswer PriceAnswer(const TQuoteOutcome &Outcome, TPriceFormat Format);

// Finds last prices at the public quote services, in their configured order with failover,
// for many clients at once:
// - requests arriving while others keep coming (no pause of Coalesce between them, and within
//   CoalesceAtMost of the first) are fetched by one upstream request per service for all their
//   symbols, sent at once without waiting for requests already under way;
// - a symbol already being fetched joins that fetch;
// - a price fetched less than CacheFor ago is answered from memory.
// Only a failure of a service (transport, status, limits, an unrecognisable answer) moves a
// symbol on to the next service; a service that does not know a stock or fund ends it as 404 at
// once. An option or a Hong Kong security is passed on by a service that does not know it, and by one that does not
// carry options at all without asking; it is 404 when every service asked says it is unknown.
// Every upstream failure is logged, one line each.
// REQUIRES: a QCoreApplication exists; used from its thread only.
class TQuoteGateway final : public QObject {
    Q_OBJECT

public:
    struct TOptions {
        std::vector<std::shared_ptr<const TUpstreamSource>> Sources; // in the order tried
        TUpstreamLimits Limits;
        std::chrono::milliseconds Coalesce{3};
        // A refresh's 120 requests reach the gateway over some 20 ms: they are gathered into one
        // batch while they keep coming, but a first request waits no longer than this.
        std::chrono::milliseconds CoalesceAtMost{30};
        std::chrono::milliseconds CacheFor{2000};
        std::function<void(const QString &)> Log; // one line per upstream failure; default stderr
    };
    using TDone = std::function<void(const TGatewayAnswer &)>;
    using TQuoteDone = std::function<void(const TQuoteOutcome &)>;

    explicit TQuoteGateway(TOptions Options, QObject *parent = nullptr);
    ~TQuoteGateway() override;

    // Answers Symbol's last price through Done, from the event loop (never within this call).
    void Lookup(const TGatewaySymbol &Symbol, TDone Done);
    // Answers Symbol's price in Format through Done, as Lookup.
    void Lookup(const TGatewaySymbol &Symbol, TPriceFormat Format, TDone Done);
    // Answers all that was found for Symbol through Done, as Lookup.
    void LookupQuote(const TGatewaySymbol &Symbol, TQuoteDone Done);

private:
    // How a service left a symbol without a price.
    enum class TMiss { Failed, TimedOut, Unknown, NotAsked };
    struct TWaiting {
        TGatewaySymbol Symbol;
        std::vector<TQuoteDone> Done;
        QStringList Reasons;     // one per service asked that gave no price
        bool AllTimedOut = true; // every service asked timed out
        bool AllUnknown = true;  // every service asked does not know it
    };
    struct TCached {
        TSymbolQuote Quote;
        QString Source;
        int DelayMinutes = 0;
        QElapsedTimer Age;
    };

    void StartBatch();
    void Fetch(int Source, const QList<TGatewaySymbol> &Symbols);
    void Fetched(int Source, const QList<TGatewaySymbol> &Symbols, quint64 Serial,
                 const TUpstreamResult &Result);
    void Miss(int Source, const TGatewaySymbol &Symbol, TMiss How, const QString &Reason,
              QList<TGatewaySymbol> &Next);
    void Answer(const QString &Symbol, const TQuoteOutcome &Outcome);

    TOptions m_options;
    // Qt opens at most 6 connections to one host per manager: batches that arrive while others
    // are under way (a refresh's first requests, while its connections are being opened) are
    // spread over several, so that none waits for another's answer.
    std::vector<std::unique_ptr<QNetworkAccessManager>> m_networks;
    size_t m_nextNetwork = 0;
    QHash<QString, TCached> m_cache;
    QHash<QString, TWaiting> m_waiting; // every symbol asked and not yet answered
    QList<TGatewaySymbol> m_batch;      // waiting for the coalescing window to close
    QTimer m_coalesce;
    QElapsedTimer m_batchAge; // since the batch's first symbol
    // Declared after the network manager, whose replies they hold: freed before it.
    QHash<quint64, std::shared_ptr<TUpstreamFetch>> m_fetches; // under way, by serial number
    std::vector<std::shared_ptr<TUpstreamFetch>> m_retired;    // ended, freed from the event loop
    quint64 m_nextFetch = 0;
};
