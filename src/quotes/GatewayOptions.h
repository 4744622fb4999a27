// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quotes/GatewayLauncher.h"
#include "quotes/TermsAnswer.h"
#include "quotes/PendingQuote.h"
#include "quotes/QuoteLimits.h"
#include "common/TermsLookup.h"
#include "net/HttpFetch.h"

#include <QString>
#include <QUrlQuery>

#include <functional>
#include <memory>
#include <optional>

// The quote gateway's option forms: a contract's terms by its code
// (GET /option/terms?code=10008123) and every contract of a fund and month
// (GET /option/chain?underlying=510050&month=2612) with each contract's book, and the months
// listed for a fund (GET /option/months?underlying=510050), all answered as JSON; an error answer
// carries {"reason": "..."}. Each request has the limits of a quote request (10 s in all, 1 MiB,
// 15 redirects), but the terms of a Hong Kong warrant (a 5-digit code) may take 90 s: the
// gateway may first fetch the exchange's warrant list of the day. Against the default quote server with nothing listening there the bundled
// gateway is started first, as for a refresh.
// REQUIRES: a QCoreApplication exists; used from its thread only.
class TGatewayOptions final : public TTermsLookup {
public:
    explicit TGatewayOptions(const QString &QuoteServer, TQuoteLimits Limits = {});
    ~TGatewayOptions() override;

    // The terms form, answered from the event loop (see TTermsLookup).
    void LookUp(const QString &code, TDone done) override;

    struct TChainAnswer {
        std::optional<TOptionChain> Chain;
        QString Failure; // empty when Chain holds the answer
    };
    using TChainDone = std::function<void(const TChainAnswer &)>;
    // The chain form for the 6-digit fund code and the month YYMM; done gets the answer from the
    // event loop (at once for a refused server address).
    void Chain(const QString &fund, const QString &month, TChainDone done);

    struct TMonthsAnswer {
        std::optional<QList<TOptionMonth>> Months;
        QString Failure; // empty when Months holds the answer
    };
    using TMonthsDone = std::function<void(const TMonthsAnswer &)>;
    // The months form for the 6-digit fund code, answered as Chain's; a months request asked
    // before is dropped.
    void Months(const QString &fund, TMonthsDone done);

private:
    // Sends GET <server><path>?<query>; null when the server address is refused.
    std::unique_ptr<TPendingQuote> Send(const QString &path, const QUrlQuery &query);
    // The JSON object of an ended request, or why there is none, in the user's words.
    std::optional<QJsonObject> Answer(TPendingQuote &pending, QString &failure) const;
    TTermsAnswer TermsAnswer(TPendingQuote &pending) const;
    QString RefusedServer() const;

    QString m_server;
    bool m_serverValid;
    TQuoteLimits m_limits;
    std::unique_ptr<THttpNetwork> m_network; // made by the first request
    TGatewayLauncher m_launcher;
    std::unique_ptr<TPendingQuote> m_pending; // the look-up under way
    std::unique_ptr<TPendingQuote> m_chain;   // the chain asked for last
    std::unique_ptr<TPendingQuote> m_months;  // the months asked for last
    quint64 m_lookUps = 0; // look-ups asked for; only the last one's answer counts
};
