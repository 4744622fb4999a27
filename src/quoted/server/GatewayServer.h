// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quoted/terms/OptionLookup.h"
#include "quoted/server/QuoteGateway.h"
#include "quoted/server/ServerConnections.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

class THistoryLookup;

// The listening side of the gateway: cpp-httplib, each connection served by a thread of its own
// (TConnectionThreads). It answers only these forms:
// - the window's, GET /download/javasoft.beans?SYMBOLS=<symbol>&&format=a (the last price) or
//   format=p (the previous close, an option's previous settlement), with a symbol
//   ParseGatewaySymbol accepts: text, the number and CR LF, or a one-line reason;
// - GET /option/terms?code=<contract number>: an option's terms as JSON (TOptionLookup::Terms);
// - GET /option/chain?underlying=<fund>&month=<YYMM>: every option of a fund and month as JSON
//   (TOptionLookup::Chain);
// - GET /history/daily?symbol=<symbol>&days=<N>: a stock's or fund's last daily closes as JSON
//   (THistoryLookup::Lookup), once ServeHistory has been called.
// Each request is handed to the gateway on the Qt thread and the connection's thread waits for
// its answer. Anything else is answered 404 (another path) or 400 (another query) without
// reaching the gateway.
class TGatewayServer final {
public:
    // MaxWait: how long a connection's thread waits for the gateway's price before answering
    // 504; the option forms, which take up to three lookups one after another, wait three times
    // as long. KeepAlive: how long a kept-alive connection may wait for its next request.
    // REQUIRES: Gateway and Options outlive this object; their thread runs an event loop.
    TGatewayServer(TQuoteGateway &Gateway, TOptionLookup &Options, std::chrono::milliseconds MaxWait,
                   std::chrono::seconds KeepAlive = std::chrono::seconds(5));
    ~TGatewayServer();

    TGatewayServer(const TGatewayServer &) = delete;
    TGatewayServer &operator=(const TGatewayServer &) = delete;

    // Serves the daily-history form from History.
    // REQUIRES: called before Start; History outlives this object and lives on Gateway's thread.
    void ServeHistory(THistoryLookup &History);

    // Binds Address:Port and starts serving in a thread of its own; false when the address
    // cannot be bound (in use, not this machine's).
    bool Start(const QString &Address, int Port);
    // Stops serving at once, kept-alive connections included; requests still waiting for the
    // gateway are answered 503.
    void Stop();

private:
    using TStart = std::function<void(std::function<void(const TGatewayAnswer &)>)>;

    void ServePrice(const httplib::Request &Request, httplib::Response &Response);
    void ServeTerms(const httplib::Request &Request, httplib::Response &Response);
    void ServeChain(const httplib::Request &Request, httplib::Response &Response);
    void ServeHistory(THistoryLookup &History, const httplib::Request &Request, httplib::Response &Response);
    // Runs Start on the Qt thread and waits up to MaxWait for the answer it gives, which is
    // then set on Response (a JSON body when Json); What names the request in a reason of the
    // wait's own.
    void Await(httplib::Response &Response, const TStart &Start, std::chrono::milliseconds MaxWait,
               const QString &What, bool Json);

    TQuoteGateway &m_gateway;
    TOptionLookup &m_options;
    std::chrono::milliseconds m_maxWait;
    httplib::Server m_server;
    TListeningEnd m_listeningEnd;
    socket_t m_listening = INVALID_SOCKET;
    std::thread m_thread;
    std::atomic<bool> m_stopping = false;
};
