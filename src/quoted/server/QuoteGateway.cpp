// SPDX-License-Identifier: GPL-3.0-or-later
#include "quoted/server/QuoteGateway.h"

#include "common/NumberText.h"

#include <algorithm>
#include <cstdio>

namespace {

// Network managers for the upstream requests (6 connections to one service each).
constexpr int UpstreamNetworks = 4;

// Beyond this many prices in memory, the outdated ones are dropped.
constexpr qsizetype MaxCached = 4096;

TGatewayAnswer ReasonAnswer(int status, const QString &line) {
    return {status, (line + QStringLiteral("\r\n")).toUtf8()};
}

TGatewayAnswer NumberAnswer(double value) {
    return {200, (FloatToStr(value) + QStringLiteral("\r\n")).toUtf8()};
}

TQuoteOutcome ReasonOutcome(const TGatewaySymbol &symbol, int status, const QString &line) {
    TQuoteOutcome outcome;
    outcome.Symbol = symbol;
    outcome.Status = status;
    outcome.Reason = line;
    return outcome;
}

} // namespace

TGatewayAnswer PriceAnswer(const TQuoteOutcome &Outcome, TPriceFormat Format) {
    if (Outcome.Status != 200)
        return ReasonAnswer(Outcome.Status, Outcome.Reason);
    TGatewayAnswer answer;
    if (Format == TPriceFormat::Last) {
        answer = NumberAnswer(Outcome.Quote.Price);
        answer.QuoteTime = Outcome.Quote.Time;
    } else if (Outcome.Quote.Previous)
        answer = NumberAnswer(*Outcome.Quote.Previous);
    else
        return ReasonAnswer(502, QStringLiteral("%1：%2 的应答中没有%3")
                                     .arg(Outcome.Symbol.Symbol, Outcome.Source, PreviousPriceName(Outcome.Symbol.Kind)));
    answer.DelayMinutes = Outcome.DelayMinutes;
    return answer;
}

TQuoteGateway::TQuoteGateway(TOptions Options, QObject *parent)
    : QObject(parent), m_options(std::move(Options)) {
    if (!m_options.Log)
        m_options.Log = [](const QString &line) {
            std::fputs(qUtf8Printable(QStringLiteral("velmora-quoted: %1\n").arg(line)), stderr);
        };
    for (int i = 0; i < UpstreamNetworks; ++i)
        m_networks.push_back(std::make_unique<QNetworkAccessManager>());
    m_coalesce.setSingleShot(true);
    m_coalesce.setTimerType(Qt::PreciseTimer);
    connect(&m_coalesce, &QTimer::timeout, this, &TQuoteGateway::StartBatch);
}

TQuoteGateway::~TQuoteGateway() = default;

void TQuoteGateway::Lookup(const TGatewaySymbol &Symbol, TDone Done) {
    Lookup(Symbol, TPriceFormat::Last, std::move(Done));
}

void TQuoteGateway::Lookup(const TGatewaySymbol &Symbol, TPriceFormat Format, TDone Done) {
    LookupQuote(Symbol, [Format, done = std::move(Done)](const TQuoteOutcome &outcome) {
        done(PriceAnswer(outcome, Format));
    });
}

void TQuoteGateway::LookupQuote(const TGatewaySymbol &Symbol, TQuoteDone Done) {
    const auto cached = m_cache.constFind(Symbol.Symbol);
    if (cached != m_cache.cend() && cached->Age.isValid() &&
        cached->Age.elapsed() < m_options.CacheFor.count()) {
        TQuoteOutcome outcome;
        outcome.Symbol = Symbol;
        outcome.Quote = cached->Quote;
        outcome.Source = cached->Source;
        outcome.DelayMinutes = cached->DelayMinutes;
        QMetaObject::invokeMethod(this, [outcome, done = std::move(Done)] { done(outcome); },
                                  Qt::QueuedConnection);
        return;
    }
    auto waiting = m_waiting.find(Symbol.Symbol);
    if (waiting != m_waiting.end()) { // joins the fetch under way or the batch being gathered
        waiting->Done.push_back(std::move(Done));
        return;
    }
    TWaiting entry{Symbol, {}, {}, true, true};
    entry.Done.push_back(std::move(Done));
    m_waiting.insert(Symbol.Symbol, std::move(entry));
    if (m_options.Sources.empty()) {
        QMetaObject::invokeMethod(
            this,
            [this, Symbol] {
                Answer(Symbol.Symbol, ReasonOutcome(Symbol, 502, Symbol.Symbol + QStringLiteral("：没有配置行情来源")));
            },
            Qt::QueuedConnection);
        return;
    }
    if (m_batch.isEmpty())
        m_batchAge.start();
    m_batch << Symbol;
    // Each symbol gives the next Coalesce to arrive, within CoalesceAtMost of the first.
    const auto left = m_options.CoalesceAtMost - std::chrono::milliseconds(m_batchAge.elapsed());
    m_coalesce.start(std::clamp(left, std::chrono::milliseconds(0), m_options.Coalesce));
}

void TQuoteGateway::StartBatch() {
    const QList<TGatewaySymbol> batch = std::exchange(m_batch, {});
    if (!batch.isEmpty())
        Fetch(0, batch);
}

void TQuoteGateway::Fetch(int Source, const QList<TGatewaySymbol> &Symbols) {
    const TUpstreamSource &source = *m_options.Sources[size_t(Source)];
    QList<TGatewaySymbol> asked, next;
    for (const TGatewaySymbol &symbol : Symbols) {
        if (!source.Serves(symbol.Kind))
            Miss(Source, symbol, TMiss::NotAsked, {}, next);
        else
            asked << symbol;
    }
    const qsizetype chunk = source.MaxSymbolsPerRequest();
    for (qsizetype first = 0; first < asked.size(); first += chunk) {
        const QList<TGatewaySymbol> part = asked.mid(first, chunk);
        const quint64 serial = m_nextFetch++;
        QNetworkAccessManager &network = *m_networks[m_nextNetwork];
        m_nextNetwork = (m_nextNetwork + 1) % m_networks.size();
        m_fetches.insert(serial, std::make_shared<TUpstreamFetch>(
                                     network, source.Request(part), m_options.Limits,
                                     [this, Source, part, serial](TUpstreamResult result) {
                                         Fetched(Source, part, serial, result);
                                     }));
    }
    if (!next.isEmpty())
        Fetch(Source + 1, next);
}

void TQuoteGateway::Fetched(int Source, const QList<TGatewaySymbol> &Symbols, quint64 Serial,
                            const TUpstreamResult &Result) {
    // The fetch is still the one calling: it is freed once the event loop is back.
    m_retired.push_back(m_fetches.take(Serial));
    if (m_retired.size() == 1)
        QMetaObject::invokeMethod(this, [this] { m_retired.clear(); }, Qt::QueuedConnection);

    const TUpstreamSource &source = *m_options.Sources[size_t(Source)];
    QList<TGatewaySymbol> next;
    TUpstreamAnswer answer;
    if (Result.Body)
        answer = source.Read(*Result.Body, Symbols);
    else
        answer.Failure = Result.Failure;
    if (answer.Failure) {
        QStringList names;
        for (const TGatewaySymbol &symbol : Symbols)
            names << symbol.Symbol;
        m_options.Log(QStringLiteral("%1: %2 (%3)").arg(source.Name(), *answer.Failure, names.join(u',')));
        for (const TGatewaySymbol &symbol : Symbols)
            Miss(Source, symbol, Result.TimedOut ? TMiss::TimedOut : TMiss::Failed, *answer.Failure, next);
    } else {
        for (const TGatewaySymbol &symbol : Symbols) {
            const TSymbolQuote quote = answer.Quotes.value(symbol.Symbol);
            switch (quote.Kind) {
            case TSymbolQuote::TKind::Price: {
                if (m_cache.size() >= MaxCached) // only the prices of the last CacheFor count
                    m_cache.removeIf([this](const auto &entry) {
                        return entry.value().Age.elapsed() >= m_options.CacheFor.count();
                    });
                TCached &cached = m_cache[symbol.Symbol];
                cached = {quote, source.Name(), source.DelayMinutes(symbol), {}};
                cached.Age.start();
                TQuoteOutcome outcome;
                outcome.Symbol = symbol;
                outcome.Quote = quote;
                outcome.Source = source.Name();
                outcome.DelayMinutes = cached.DelayMinutes;
                Answer(symbol.Symbol, outcome);
                break;
            }
            case TSymbolQuote::TKind::Unknown:
                if (symbol.PassesUnknownOn()) // not every service carries each market's options or warrants
                    Miss(Source, symbol, TMiss::Unknown, quote.Reason, next);
                else
                    Answer(symbol.Symbol,
                           ReasonOutcome(symbol, 404,
                                         QStringLiteral("%1：%2 %3").arg(symbol.Symbol, source.Name(), quote.Reason)));
                break;
            case TSymbolQuote::TKind::Failed:
                m_options.Log(QStringLiteral("%1: %2").arg(source.Name(), quote.Reason));
                Miss(Source, symbol, TMiss::Failed, quote.Reason, next);
                break;
            }
        }
    }
    if (!next.isEmpty())
        Fetch(Source + 1, next);
}

void TQuoteGateway::Miss(int Source, const TGatewaySymbol &Symbol, TMiss How, const QString &Reason,
                         QList<TGatewaySymbol> &Next) {
    const auto waiting = m_waiting.find(Symbol.Symbol);
    if (waiting == m_waiting.end())
        return;
    if (How != TMiss::NotAsked) {
        waiting->Reasons << m_options.Sources[size_t(Source)]->Name() + u' ' + Reason;
        waiting->AllTimedOut = waiting->AllTimedOut && How == TMiss::TimedOut;
        waiting->AllUnknown = waiting->AllUnknown && How == TMiss::Unknown;
    }
    if (Source + 1 < int(m_options.Sources.size())) {
        Next << Symbol;
        return;
    }
    const QString reasons = waiting->Reasons.join(QStringLiteral("；"));
    if (waiting->Reasons.isEmpty())
        Answer(Symbol.Symbol,
               ReasonOutcome(Symbol, 502, Symbol.Symbol + QStringLiteral("：没有配置能回答期权的行情来源")));
    else if (waiting->AllUnknown)
        Answer(Symbol.Symbol, ReasonOutcome(Symbol, 404, QStringLiteral("%1：%2").arg(Symbol.Symbol, reasons)));
    else
        Answer(Symbol.Symbol, ReasonOutcome(Symbol, waiting->AllTimedOut ? 504 : 502,
                                            QStringLiteral("%1：所有行情来源都失败：%2").arg(Symbol.Symbol, reasons)));
}

void TQuoteGateway::Answer(const QString &Symbol, const TQuoteOutcome &Outcome) {
    const TWaiting waiting = m_waiting.take(Symbol);
    for (const TQuoteDone &done : waiting.Done)
        done(Outcome);
}
