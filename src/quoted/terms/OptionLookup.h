// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/TradingSessions.h"
#include "quoted/server/QuoteGateway.h"
#include "quoted/terms/KeptOptionLists.h"
#include "quoted/upstream/SinaOptionChain.h"
#include "quoted/upstream/UpstreamFetch.h"

#include "quoted/hongkong/HkexWarrantList.h"

#include <QHash>
#include <QMap>
#include <QNetworkAccessManager>
#include <QObject>

#include <functional>
#include <memory>

// The gateway's three answers about exchange-traded fund options beside prices, as JSON:
// - a contract's terms from its number: the option's quote (with its terms) and then its fund's,
//   both through the gateway, so with its sources' order, failover, coalescing and memory;
// - a chain: every contract of one fund and month from Sina's lists, each with its terms and
//   book (OptionJson.h);
// - the months a fund's options are listed in now, with their expiries, from Sina's lists.
// Sina's lists are kept until the next trading day (TKeptOptionLists), so that refreshing a
// chain costs one upstream request per service for its contracts and the fund.
// All are all or nothing: any part missing answers an error {"reason": "..."} naming it.
// The terms form answers a Hong Kong derivative warrant's 5-digit code too: its terms from the
// exchange's warrant list, its and its underlying's names and prices through the gateway; and a
// callable bull/bear contract's, from the exchange's list of them, its type "bull" or "bear"
// with its "callLevel", "category" ("N" or "R") and "called" (gone from the list before its
// maturity).
// REQUIRES: a QCoreApplication exists; used from the gateway's thread only.
class TOptionLookup final : public QObject {
    Q_OBJECT

public:
    struct TOptions {
        std::shared_ptr<const TSinaOptionChain> Chain; // null when Sina is not among the sources
        THkexWarrantList *Hkex = nullptr; // the Hong Kong warrants' terms; null: none answered
        // The Hong Kong bull/bear contracts' terms, asked for a code the warrant list lacks;
        // null: none answered.
        THkexWarrantList *HkexCbbc = nullptr;
        TUpstreamLimits Limits;
        std::function<void(const QString &)> Log; // one line per upstream failure; default stderr
        TClock Clock; // "now", for the listed months and how long lists are kept; default the system's
    };
    // The answer's Body is JSON: the terms or the chain for 200, {"reason": "..."} otherwise.
    using TDone = std::function<void(const TGatewayAnswer &)>;

    // REQUIRES: Gateway outlives this object.
    TOptionLookup(TQuoteGateway &Gateway, TOptions Options, QObject *parent = nullptr);
    ~TOptionLookup() override;

    // The terms of the option with contract number Code: 400 for a code of no option, else as
    // the option's lookup ends (404 unknown everywhere, 502, 504), 502 when the answer held no
    // terms or the fund's prices could not be had. Done is called from the event loop.
    // A 5-digit code is a Hong Kong warrant's (HongKongTerms).
    void Terms(const QString &Code, TDone Done);
    // Every option of the fund Fund (6 digits) expiring in Month (YYMM), with its book, as
    // ChainObject: 400 for a fund or month not of that form, 404 when both lists are empty,
    // 502 when Sina is not among the sources or any part could not be had, 504 when the lists'
    // request timed out. Done is called from the event loop.
    void Chain(const QString &Fund, const QString &Month, TDone Done);
    // The months the fund Fund's options are listed in now, ascending, each with its expiry from
    // its first contract's line: the months of ListedMonthCandidates whose lists are not both
    // empty. 400 for a code of no fund, 404 when every list is empty, 502 when Sina is not among
    // the sources or a part could not be had, 504 when the lists' request timed out. Done is
    // called from the event loop.
    void Months(const QString &Fund, TDone Done);

private:
    struct TChainWork;
    struct TMonthsWork;
    using TListsRead = QMap<QString, TOptionChainCodes>; // by month
    using TListsDone = std::function<void(const std::optional<TGatewayAnswer> &Failure, const TListsRead &Lists)>;
    // The terms of the Hong Kong warrant or bull/bear contract Code: 404 when neither of the
    // exchange's lists has it, 502 when the list that might is not to be had or a price could
    // not be had, else as the price lookups end.
    void HongKongTerms(const QString &Code, TDone Done);
    // The answer for what the lists found of Code, with its and its underlying's prices.
    void HongKongQuotes(const QString &Code, const THkexWarrantList::TFound &Found, const TDone &Done);
    // Fetches the lists of Fund's Months in one request and keeps them; Done gets them, or the
    // error to answer.
    void FetchLists(const TGatewaySymbol &Fund, const QStringList &Months, TListsDone Done);
    // Looks the chain's contracts and fund up and answers, once its lists are known.
    void ChainListed(const std::shared_ptr<TChainWork> &Work);
    // Looks up the expiries not yet known and answers, once the months' lists are known.
    void MonthsListed(const std::shared_ptr<TMonthsWork> &Work);

    TQuoteGateway &m_gateway;
    TOptions m_options;
    TKeptOptionLists m_lists;
    QNetworkAccessManager m_network;
    // Declared after the network manager, whose replies they hold: freed before it.
    QHash<quint64, std::shared_ptr<TUpstreamFetch>> m_fetches; // chain lists under way
    quint64 m_nextFetch = 0;
};
