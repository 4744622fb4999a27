// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quoted/server/GatewayLimits.h"
#include "quoted/server/QuoteGateway.h"
#include "quoted/server/ServerConnections.h"
#include "quoted/terms/OptionLookup.h"

#include <QString>

#include <chrono>
#include <functional>

class THistoryLookup;

// The listening side of the gateway: every connection served by one thread (TServerConnections)
// within Limits. It answers only these forms:
// - the window's, GET /download/javasoft.beans?SYMBOLS=<symbol>&&format=a (the last price) or
//   format=p (the previous close, an option's previous settlement), with a symbol
//   ParseGatewaySymbol accepts: text, the number and CR LF, or a one-line reason;
// - GET /option/terms?code=<contract number>: an option's terms as JSON (TOptionLookup::Terms);
// - GET /option/chain?underlying=<fund>&month=<YYMM>: every option of a fund and month as JSON
//   (TOptionLookup::Chain);
// - GET /option/months?underlying=<fund>: the months a fund's options are listed in now, with
//   their expiries, as JSON (TOptionLookup::Months);
// - GET /history/daily?symbol=<symbol>&days=<N>[&adjust=none]: a stock's or fund's last daily closes as JSON
//   (THistoryLookup::Lookup), once ServeHistory has been called.
// Each request is handed to the gateway on the Qt thread, whose answer is sent when it comes.
// Anything else is answered 404 (another path) or 400 (another query) without reaching the
// gateway.
class TGatewayServer final {
public:
    // MaxWait: how long a request waits for the gateway's price before it is answered 504; the
    // option forms, which take up to three lookups one after another, wait three times as long.
    // REQUIRES: Gateway and Options outlive this object; their thread runs an event loop.
    TGatewayServer(TQuoteGateway &Gateway, TOptionLookup &Options, std::chrono::milliseconds MaxWait,
                   const TGatewayLimits &Limits = {});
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
    using TAnswerDone = TServerConnections::TAnswerDone;
    using TLateAnswer = TServerConnections::TLateAnswer;
    using TStart = std::function<void(std::function<void(const TGatewayAnswer &)>)>;

    TLateAnswer Route(const httplib::Request &Request, const TAnswerDone &Done);
    TLateAnswer ServePrice(const httplib::Request &Request, const TAnswerDone &Done);
    TLateAnswer ServeTerms(const httplib::Request &Request, const TAnswerDone &Done);
    TLateAnswer ServeChain(const httplib::Request &Request, const TAnswerDone &Done);
    TLateAnswer ServeMonths(const httplib::Request &Request, const TAnswerDone &Done);
    TLateAnswer ServeDailyHistory(const httplib::Request &Request, const TAnswerDone &Done);
    // Runs Start on the Qt thread, whose answer Done sends (a JSON body when Json); a 504 naming
    // What is answered when none has come within MaxWait.
    TLateAnswer Await(const TAnswerDone &Done, const TStart &Start, std::chrono::milliseconds MaxWait,
                      const QString &What, bool Json);

    TQuoteGateway &m_gateway;
    TOptionLookup &m_options;
    THistoryLookup *m_history = nullptr;
    std::chrono::milliseconds m_maxWait;
    TServerConnections m_connections;
};
