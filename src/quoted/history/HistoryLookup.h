// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quoted/history/HistoryCache.h"
#include "quoted/history/HistorySource.h"
#include "quoted/server/QuoteGateway.h"
#include "quoted/upstream/UpstreamFetch.h"

#include <QDateTime>
#include <QHash>
#include <QNetworkAccessManager>
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

// The most trading days one history request may ask for (about four years).
inline constexpr int MaxHistoryDays = 1000;

// The gateway's daily-history answer: the backward-adjusted ("hfq", the default) or unadjusted
// ("none") closes of one stock or fund for its last trading days, as JSON
//
//     {"symbol":"510050.ss","source":"eastmoney","adjustment":"hfq",
//      "closes":[["2026-12-14",3.123],["2026-12-15",3.131]]}
//
// oldest first (fewer than asked when the security has fewer), from the services in their
// configured order with failover, all closes from one service; the same request asked again
// while it is fetched joins that fetch. A bar dated today is left out
// before the day's close. Each answer is kept on disk until the next close and answered from
// there meanwhile, each adjustment's apart. Errors are {"reason": "..."}: 400 a symbol or count not of the form, 404 no
// service asked has history for it, 502 the services failed, 504 every one timed out.
// REQUIRES: a QCoreApplication exists; used from its thread only.
class THistoryLookup final : public QObject {
    Q_OBJECT

public:
    struct TOptions {
        std::vector<std::shared_ptr<const THistorySource>> Sources; // in the order tried
        TUpstreamLimits Limits;
        QString CacheFolder = THistoryCache::DefaultFolder();
        std::function<QDateTime()> Now; // the clock; default the system's
        std::function<void(const QString &)> Log; // one line per upstream failure; default stderr
    };
    using TDone = std::function<void(const TGatewayAnswer &)>;

    explicit THistoryLookup(TOptions Options, QObject *parent = nullptr);
    ~THistoryLookup() override;

    // The last Days (1 to MaxHistoryDays, as text) closes of Symbol (a gateway symbol of a stock
    // or fund, "510050.ss"), adjusted as Adjust says: "hfq" or empty backward-adjusted, "none"
    // unadjusted, anything else refused. Done is called once, from the event loop.
    void Lookup(const QString &Symbol, const QString &Days, TDone Done, const QString &Adjust = {});

private:
    struct TWork;
    void Fetch(const std::shared_ptr<TWork> &Work);
    void Fetched(const std::shared_ptr<TWork> &Work, const TUpstreamResult &Result);
    void Finish(const std::shared_ptr<TWork> &Work);

    TOptions m_options;
    THistoryCache m_cache;
    QNetworkAccessManager m_network;
    // Declared after the network manager, whose replies they hold: freed before it.
    QHash<quint64, std::shared_ptr<TUpstreamFetch>> m_fetches; // under way, by serial number
    QHash<QString, std::vector<TDone>> m_underWay; // the callers of each symbol and count being fetched
    quint64 m_nextFetch = 0;
};
