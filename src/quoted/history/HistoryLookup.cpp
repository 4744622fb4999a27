// SPDX-License-Identifier: GPL-3.0-or-later
#include "quoted/history/HistoryLookup.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

TGatewayAnswer Refusal(int status, const QString &reason) {
    return {status, QJsonDocument(QJsonObject{{QStringLiteral("reason"), reason}}).toJson(QJsonDocument::Compact)};
}

// The cache's name of an answer: the symbol for backward-adjusted closes (as before there was a
// choice), "<symbol>-none" for unadjusted ones, kept apart.
QString CacheName(const QString &symbol, THistoryAdjustment adjustment) {
    return adjustment == THistoryAdjustment::None ? symbol + QStringLiteral("-none") : symbol;
}

TGatewayAnswer ClosesAnswer(const QString &symbol, const QString &source, THistoryAdjustment adjustment,
                            const std::vector<TDailyClose> &closes) {
    QJsonArray array;
    for (const TDailyClose &close : closes)
        array.append(QJsonArray{close.Date.toString(Qt::ISODate), close.Close});
    const QJsonObject object{{QStringLiteral("symbol"), symbol},
                             {QStringLiteral("source"), source},
                             {QStringLiteral("adjustment"), AdjustmentName(adjustment)},
                             {QStringLiteral("closes"), array}};
    return {200, QJsonDocument(object).toJson(QJsonDocument::Compact)};
}

} // namespace

struct THistoryLookup::TWork {
    TGatewaySymbol Symbol;
    int Days = 0;
    THistoryAdjustment Adjustment = THistoryAdjustment::Backward;
    TDone Done;
    size_t Source = 0;
    QStringList Reasons;     // one per service that gave no history
    bool AllTimedOut = true; // every service asked timed out
    bool AllUnknown = true;  // every service asked has no history for it
};

THistoryLookup::THistoryLookup(TOptions Options, QObject *parent)
    : QObject(parent), m_options(std::move(Options)), m_cache(m_options.CacheFolder) {
    if (!m_options.Now)
        m_options.Now = [] { return QDateTime::currentDateTimeUtc(); };
    if (!m_options.Log)
        m_options.Log = [](const QString &line) {
            std::fputs(qUtf8Printable(QStringLiteral("velmora-quoted: %1\n").arg(line)), stderr);
        };
}

THistoryLookup::~THistoryLookup() = default;

void THistoryLookup::Lookup(const QString &Symbol, const QString &Days, TDone Done, const QString &Adjust) {
    const std::optional<TGatewaySymbol> symbol = ParseGatewaySymbol(Symbol);
    bool numeric = false;
    const int days = Days.toInt(&numeric);
    const auto later = [this, done = std::move(Done)](const TGatewayAnswer &answer) {
        QMetaObject::invokeMethod(this, [done, answer] { done(answer); }, Qt::QueuedConnection);
    };
    if (!symbol || symbol->Kind == TSymbolKind::Option || !numeric || days < 1 || days > MaxHistoryDays) {
        later(Refusal(400, QStringLiteral("%1 %2：应为股票或基金的代码（如 510050.ss）和 1 到 %3 个交易日")
                               .arg(Symbol, Days)
                               .arg(MaxHistoryDays)));
        return;
    }
    if (!Adjust.isEmpty() && Adjust != AdjustmentName(THistoryAdjustment::None) &&
        Adjust != AdjustmentName(THistoryAdjustment::Backward)) {
        later(Refusal(400, QStringLiteral("adjust=%1：应为 hfq（后复权，默认）或 none（不复权）").arg(Adjust)));
        return;
    }
    const THistoryAdjustment adjustment =
        Adjust == AdjustmentName(THistoryAdjustment::None) ? THistoryAdjustment::None : THistoryAdjustment::Backward;
    const QString cacheName = CacheName(symbol->Symbol, adjustment);
    if (const std::optional<THistoryCache::TEntry> cached = m_cache.Read(cacheName, days, m_options.Now())) {
        later(ClosesAnswer(symbol->Symbol, cached->Source, adjustment, cached->Closes));
        return;
    }
    if (m_options.Sources.empty()) {
        later(Refusal(502, symbol->Symbol + QStringLiteral("：行情来源中没有提供日线的来源（%1）")
                                                .arg(HistorySourceNames().join(u'、'))));
        return;
    }
    // A request asked again while its fetch is under way joins it: one upstream request.
    const QString key = QStringLiteral("%1 %2").arg(cacheName).arg(days);
    auto joined = m_underWay.find(key);
    if (joined != m_underWay.end()) {
        joined->push_back(later);
        return;
    }
    m_underWay.insert(key, {later});
    auto work = std::make_shared<TWork>();
    work->Symbol = *symbol;
    work->Days = days;
    work->Adjustment = adjustment;
    work->Done = [this, key](const TGatewayAnswer &answer) {
        for (const TDone &done : m_underWay.take(key))
            done(answer);
    };
    Fetch(work);
}

void THistoryLookup::Fetch(const std::shared_ptr<TWork> &Work) {
    const THistorySource &source = *m_options.Sources[Work->Source];
    const quint64 serial = m_nextFetch++;
    m_fetches.insert(serial, std::make_shared<TUpstreamFetch>(m_network, source.Request(Work->Symbol, Work->Days, Work->Adjustment),
                                                              m_options.Limits,
                                                              [this, Work, serial](TUpstreamResult result) {
                                                                  // Freed when this call ends, which the fetch allows.
                                                                  const auto fetch = m_fetches.take(serial);
                                                                  Fetched(Work, result);
                                                              }));
}

void THistoryLookup::Fetched(const std::shared_ptr<TWork> &Work, const TUpstreamResult &Result) {
    const THistorySource &source = *m_options.Sources[Work->Source];
    THistoryAnswer answer;
    if (Result.Body)
        answer = source.Read(*Result.Body, Work->Symbol, Work->Adjustment);
    else
        answer.Reason = Result.Failure;
    if (answer.Kind == THistoryAnswer::TKind::Closes) {
        const QDateTime now = m_options.Now();
        DropUnfinishedDay(Work->Symbol.Market, now, answer.Closes);
        if (qsizetype(answer.Closes.size()) > Work->Days)
            answer.Closes.erase(answer.Closes.begin(), answer.Closes.end() - Work->Days);
        const QString written =
            m_cache.Write(CacheName(Work->Symbol.Symbol, Work->Adjustment),
                          {source.Name(), Work->Days, NextMarketClose(Work->Symbol.Market, now), answer.Closes});
        if (!written.isEmpty())
            m_options.Log(QStringLiteral("日线缓存无法写入：%1").arg(written));
        Work->Done(ClosesAnswer(Work->Symbol.Symbol, source.Name(), Work->Adjustment, answer.Closes));
        return;
    }
    if (answer.Kind == THistoryAnswer::TKind::Failed)
        m_options.Log(QStringLiteral("%1: %2 (%3 日线)").arg(source.Name(), answer.Reason, Work->Symbol.Symbol));
    Work->Reasons << source.Name() + u' ' + answer.Reason;
    Work->AllTimedOut = Work->AllTimedOut && Result.TimedOut;
    Work->AllUnknown = Work->AllUnknown && answer.Kind == THistoryAnswer::TKind::Unknown;
    if (++Work->Source < m_options.Sources.size()) {
        Fetch(Work);
        return;
    }
    Finish(Work);
}

void THistoryLookup::Finish(const std::shared_ptr<TWork> &Work) {
    const QString reasons = Work->Reasons.join(QStringLiteral("；"));
    if (Work->AllUnknown)
        Work->Done(Refusal(404, QStringLiteral("%1：%2").arg(Work->Symbol.Symbol, reasons)));
    else
        Work->Done(Refusal(Work->AllTimedOut ? 504 : 502,
                           QStringLiteral("%1：所有日线来源都失败：%2").arg(Work->Symbol.Symbol, reasons)));
}
