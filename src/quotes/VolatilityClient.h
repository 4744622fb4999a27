// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quotes/GatewayLauncher.h"
#include "calc/HistoricalVolatility.h"
#include "quotes/PendingQuote.h"
#include "quotes/QuoteLimits.h"
#include "net/HttpFetch.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <map>
#include <memory>

// Gets the historical volatility of a stock or fund from the quote server's daily-history form
// (the bundled gateway's GET /history/daily?symbol=<symbol>&days=<N>, backward-adjusted closes
// as JSON) and computes every window's figure from it; and a stock's or fund's unadjusted closes
// (&adjust=none), which expired contracts are exercised at. Like the quote refresh, it starts
// the bundled gateway when the server is the default one and nothing listens there.
// REQUIRES: a QCoreApplication exists; used from its thread only.
class TVolatilityClient final {
public:
    using TDone = std::function<void(const TVolatilityResult &)>;
    // Closes, oldest first, or why there are none.
    struct TClosesResult {
        std::optional<std::vector<TDailyClose>> Closes;
        QString Failure;
    };
    using TClosesDone = std::function<void(const TClosesResult &)>;

    // QuoteServer: as TQuoteClient's. GatewayProgram: as TGatewayLauncher's.
    explicit TVolatilityClient(QString QuoteServer, TQuoteLimits Limits = {}, QString GatewayProgram = {});
    ~TVolatilityClient();

    TVolatilityClient(const TVolatilityClient &) = delete;
    TVolatilityClient &operator=(const TVolatilityClient &) = delete;

    // The request for the last Days closes of Symbol, backward-adjusted or Unadjusted; empty for a
    // server address that IsQuoteServerAddress refuses.
    QUrl HistoryUrl(const QString &Symbol, int Days, bool Unadjusted = false) const;

    // Starts the look-up of the figures of the quote symbol Symbol (ExchangeSymbol.h) and calls
    // Done once from the event loop: the figures, or why there are none (the server's reason, a
    // transport failure, an answer that is no daily history).
    void LookUp(const QString &Symbol, TDone Done);
    // Starts the look-up of the last Days unadjusted closes of the quote symbol Symbol and calls
    // Done once from the event loop, as LookUp does.
    void LookUpUnadjustedCloses(const QString &Symbol, int Days, TClosesDone Done);

private:
    // Sends the request of Url once the server is ready; Done gets the closes it gives.
    void Send(const QUrl &Url, TClosesDone Done);

    QString m_server;
    TQuoteLimits m_limits;
    TGatewayLauncher m_launcher;
    QObject m_context; // of the answers still queued, dropped with the client
    std::unique_ptr<THttpNetwork> m_network; // made by the first request
    // Declared after the network, whose requests they hold: freed before it.
    std::map<quint64, std::unique_ptr<TPendingQuote>> m_pending;
    quint64 m_next = 0;
};
