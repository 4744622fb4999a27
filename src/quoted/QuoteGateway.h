#pragma once

#include "GatewaySymbol.h"
#include "UpstreamFetch.h"
#include "UpstreamSource.h"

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
#include <vector>

// The gateway's answer to one request of the window's form.
struct TGatewayAnswer {
    int Status = 200;  // 200 with the price, 404 unknown, 502 every service failed, 504 every one timed out
    QByteArray Body;   // 200: the price in the general number format and CR LF; else a one-line reason
};

// Finds last prices at the public quote services, in their configured order with failover,
// for many clients at once:
// - requests arriving within Coalesce of the first one are fetched by one upstream request per
//   service for all their symbols, sent at once without waiting for requests already under way;
// - a symbol already being fetched joins that fetch;
// - a price fetched less than CacheFor ago is answered from memory.
// Only a failure of a service (transport, status, limits, an unrecognisable answer) moves a
// symbol on to the next service; a service that does not know the symbol ends it as 404 at once.
// Every upstream failure is logged, one line each.
// REQUIRES: a QCoreApplication exists; used from its thread only.
class TQuoteGateway final : public QObject {
    Q_OBJECT

public:
    struct TOptions {
        std::vector<std::shared_ptr<const TUpstreamSource>> Sources; // in the order tried
        TUpstreamLimits Limits;
        std::chrono::milliseconds Coalesce{3};
        std::chrono::milliseconds CacheFor{2000};
        std::function<void(const QString &)> Log; // one line per upstream failure; default stderr
    };
    using TDone = std::function<void(const TGatewayAnswer &)>;

    explicit TQuoteGateway(TOptions Options, QObject *parent = nullptr);
    ~TQuoteGateway() override;

    // Answers Symbol through Done, from the event loop (never within this call).
    void Lookup(const TGatewaySymbol &Symbol, TDone Done);

private:
    struct TWaiting {
        TGatewaySymbol Symbol;
        std::vector<TDone> Done;
        QStringList Reasons;     // one per service that failed it
        bool AllTimedOut = true; // every failure so far was a deadline
    };
    struct TCached {
        double Price;
        QElapsedTimer Age;
    };

    void StartBatch();
    void Fetch(int Source, const QList<TGatewaySymbol> &Symbols);
    void Fetched(int Source, const QList<TGatewaySymbol> &Symbols, quint64 Serial,
                 const TUpstreamResult &Result);
    void Fail(int Source, const TGatewaySymbol &Symbol, const QString &Reason, bool TimedOut,
              QList<TGatewaySymbol> &Next);
    void Answer(const QString &Symbol, const TGatewayAnswer &Answer);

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
    // Declared after the network manager, whose replies they hold: freed before it.
    QHash<quint64, std::shared_ptr<TUpstreamFetch>> m_fetches; // under way, by serial number
    std::vector<std::shared_ptr<TUpstreamFetch>> m_retired;    // ended, freed from the event loop
    quint64 m_nextFetch = 0;
};
