#include "QuoteGateway.h"

#include "NumberText.h"

#include <cstdio>

namespace {

// Network managers for the upstream requests (6 connections to one service each).
constexpr int UpstreamNetworks = 4;

// Beyond this many prices in memory, the outdated ones are dropped.
constexpr qsizetype MaxCached = 4096;

TGatewayAnswer ReasonAnswer(int status, const QString &line) {
    return {status, (line + QStringLiteral("\r\n")).toUtf8()};
}

} // namespace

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
    const auto cached = m_cache.constFind(Symbol.Symbol);
    if (cached != m_cache.cend() && cached->Age.isValid() &&
        cached->Age.elapsed() < m_options.CacheFor.count()) {
        const TGatewayAnswer answer{200, (FloatToStr(cached->Price) + QStringLiteral("\r\n")).toUtf8()};
        QMetaObject::invokeMethod(this, [answer, done = std::move(Done)] { done(answer); },
                                  Qt::QueuedConnection);
        return;
    }
    auto waiting = m_waiting.find(Symbol.Symbol);
    if (waiting != m_waiting.end()) { // joins the fetch under way or the batch being gathered
        waiting->Done.push_back(std::move(Done));
        return;
    }
    TWaiting entry{Symbol, {}, {}, true};
    entry.Done.push_back(std::move(Done));
    m_waiting.insert(Symbol.Symbol, std::move(entry));
    if (m_options.Sources.empty()) {
        QMetaObject::invokeMethod(
            this,
            [this, name = Symbol.Symbol] { Answer(name, ReasonAnswer(502, name + QStringLiteral("：没有配置行情来源"))); },
            Qt::QueuedConnection);
        return;
    }
    m_batch << Symbol;
    if (!m_coalesce.isActive())
        m_coalesce.start(m_options.Coalesce);
}

void TQuoteGateway::StartBatch() {
    const QList<TGatewaySymbol> batch = std::exchange(m_batch, {});
    if (!batch.isEmpty())
        Fetch(0, batch);
}

void TQuoteGateway::Fetch(int Source, const QList<TGatewaySymbol> &Symbols) {
    const TUpstreamSource &source = *m_options.Sources[size_t(Source)];
    const qsizetype chunk = source.MaxSymbolsPerRequest();
    for (qsizetype first = 0; first < Symbols.size(); first += chunk) {
        const QList<TGatewaySymbol> part = Symbols.mid(first, chunk);
        const quint64 serial = m_nextFetch++;
        QNetworkAccessManager &network = *m_networks[m_nextNetwork];
        m_nextNetwork = (m_nextNetwork + 1) % m_networks.size();
        m_fetches.insert(serial, std::make_shared<TUpstreamFetch>(
                                     network, source.Request(part), m_options.Limits,
                                     [this, Source, part, serial](TUpstreamResult result) {
                                         Fetched(Source, part, serial, result);
                                     }));
    }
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
            Fail(Source, symbol, *answer.Failure, Result.TimedOut, next);
    } else {
        for (const TGatewaySymbol &symbol : Symbols) {
            const TSymbolQuote quote = answer.Quotes.value(symbol.Symbol);
            switch (quote.Kind) {
            case TSymbolQuote::TKind::Price:
                if (m_cache.size() >= MaxCached) // only the prices of the last CacheFor count
                    m_cache.removeIf([this](const auto &entry) {
                        return entry.value().Age.elapsed() >= m_options.CacheFor.count();
                    });
                m_cache.insert(symbol.Symbol, {quote.Price, {}});
                m_cache[symbol.Symbol].Age.start();
                Answer(symbol.Symbol, {200, (FloatToStr(quote.Price) + QStringLiteral("\r\n")).toUtf8()});
                break;
            case TSymbolQuote::TKind::Unknown:
                Answer(symbol.Symbol, ReasonAnswer(404, QStringLiteral("%1：%2 %3")
                                                      .arg(symbol.Symbol, source.Name(), quote.Reason)));
                break;
            case TSymbolQuote::TKind::Failed:
                m_options.Log(QStringLiteral("%1: %2").arg(source.Name(), quote.Reason));
                Fail(Source, symbol, quote.Reason, false, next);
                break;
            }
        }
    }
    if (!next.isEmpty())
        Fetch(Source + 1, next);
}

void TQuoteGateway::Fail(int Source, const TGatewaySymbol &Symbol, const QString &Reason,
                         bool TimedOut, QList<TGatewaySymbol> &Next) {
    const auto waiting = m_waiting.find(Symbol.Symbol);
    if (waiting == m_waiting.end())
        return;
    waiting->Reasons << m_options.Sources[size_t(Source)]->Name() + u' ' + Reason;
    waiting->AllTimedOut = waiting->AllTimedOut && TimedOut;
    if (Source + 1 < int(m_options.Sources.size())) {
        Next << Symbol;
        return;
    }
    const int status = waiting->AllTimedOut ? 504 : 502;
    Answer(Symbol.Symbol,
           ReasonAnswer(status, QStringLiteral("%1：所有行情来源都失败：%2")
                              .arg(Symbol.Symbol, waiting->Reasons.join(QStringLiteral("；")))));
}

void TQuoteGateway::Answer(const QString &Symbol, const TGatewayAnswer &Answer) {
    const TWaiting waiting = m_waiting.take(Symbol);
    for (const TDone &done : waiting.Done)
        done(Answer);
}
