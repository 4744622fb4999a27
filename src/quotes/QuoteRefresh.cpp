// SPDX-License-Identifier: GPL-3.0-or-later
#include "quotes/QuoteRefresh.h"

#include "quotes/ExchangeSymbol.h"
#include "grid/GridModel.h"
#include "quotes/PriceCommit.h"
#include "quotes/QuoteAnswer.h"
#include "quotes/QuoteFailureText.h"
#include "quotes/RefreshSummary.h"
#include "store/PreviousClose.h"
#include "store/uXMLControl.h"

#include <QCoreApplication>

#include <exception>
#include <optional>
#include <tuple>
#include <utility>

namespace {

// A warrant's requests, in the order they are sent; the bases only for an option row, the first
// base's place asking a held row's previous close.
using enum TRefreshScheduler::TRole;

const QString LastPriceFormat = QStringLiteral("a");
const QString BaseFormat = QStringLiteral("p"); // previous settlement or previous close

bool AsksBases(const TStockInfo &record) {
    return KindOf(record.SFLX).LimitBases;
}

} // namespace

TQuoteRefresh::TQuoteRefresh(TLocalSetInfo &Store, TGridModel &Grid, const QString &QuoteServer,
                             const QString &AnswerFile, TQuoteLimits Limits, int Connections,
                             QObject *parent)
    : QObject(parent), m_store(Store), m_grid(Grid),
      m_client(QuoteServer, AnswerFile, Limits, Connections), m_connections(qMax(Connections, 1)) {
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &TQuoteRefresh::Interrupt);
}

bool TQuoteRefresh::Start(std::function<bool(const TStockInfo &)> Asks) {
    if (m_running)
        return false;
    m_asks = std::move(Asks);
    m_stopRequested = false;
    m_interrupted = false;
    m_ended = false;
    m_outcome = TRefreshOutcome::Completed;
    m_writeError = nullptr;
    m_requestCount = 0;
    m_failureCount = 0;
    m_saveFailed = false;
    m_firstFailedSymbol.clear();
    m_firstFailureReason.clear();
    m_abortReason.clear();
    m_summary.clear();
    m_running = true;
    const int count = m_store.Count;
    m_requests.clear();
    m_requests.resize(RequestsPerWarrant * size_t(count));
    m_scheduler.Begin(count, m_connections);
    m_count = count;
    m_applied = 0;
    m_position = 0;
    emit Started();
    emit ProgressChanged(0);
    if (count == 0) {
        Advance();
        return true;
    }
    m_launcher.WhenReady(m_client.QuoteServer(), [this] {
        if (m_running && !m_ended)
            Advance();
    });
    // A gateway being started boots meanwhile: the network module loads in that time, not after.
    if (!m_ended)
        m_client.PrepareNetwork();
    return true;
}

void TQuoteRefresh::Interrupt() {
    if (!m_running || m_ended)
        return;
    // The application's quit ends its event loop: the requests under way can end no more.
    TQuoteResult interrupted;
    interrupted.Failure = TQuoteFailure::Interrupted;
    const auto [first, last] = m_scheduler.Unreceived();
    for (int k = first; k < last; ++k)
        if (m_requests[size_t(k)].Pending) {
            ++m_requestCount;
            CountFailure(m_requests[size_t(k)].Symbol, interrupted);
        }
    m_interrupted = true;
    Advance();
}

void TQuoteRefresh::Finish() {
    if (m_outcome == TRefreshOutcome::WriteFailed) {
        try {
            std::rethrow_exception(m_writeError);
        } catch (const std::exception &error) {
            m_abortReason = QString::fromUtf8(error.what());
        } catch (...) {
        }
    }
    m_summary = RefreshSummaryText(
        m_outcome,
        {m_requestCount, m_failureCount, m_firstFailedSymbol, m_firstFailureReason, m_applied, m_count},
        m_client.QuoteServer(), m_store.FileName(), m_abortReason);
    m_requests.clear();
    m_running = false;
    emit Finished();
}

void TQuoteRefresh::Stop() {
    if (!m_running || m_stopRequested)
        return;
    m_stopRequested = true;
    // Acted on from the event loop, never inside the caller's slot.
    ScheduleAdvance();
}

void TQuoteRefresh::ScheduleAdvance() {
    if (m_advanceScheduled)
        return;
    m_advanceScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_advanceScheduled = false;
            if (m_running)
                Advance();
        },
        Qt::QueuedConnection);
}

void TQuoteRefresh::Advance() {
    // A write under way may run an event loop (the store's message box): what happens meanwhile
    // is taken in once it has returned, so that no second write starts and nothing is received
    // that the write's outcome could still end.
    if (m_ended || m_committing)
        return;
    for (;;) {
        ReceiveInOrder();
        if (m_ended)
            return;
        if (!m_stopRequested && !m_interrupted)
            SendMore();
        if (!m_scheduler.NextToReceive() || m_interrupted)
            break;
    }
    if (m_interrupted) {
        AbortRequestsUnderWay();
        Commit();
        End(TRefreshOutcome::Stopped);
    } else if (m_stopRequested) {
        // The requests under way are waited for; the warrants they complete are applied.
        if (m_scheduler.UnderWay() == 0) {
            Commit();
            End(TRefreshOutcome::Stopped);
        }
    } else if (m_scheduler.AllReceived()) {
        Commit();
        if (!m_ended && m_position != 100)
            emit ProgressChanged(100);
        End(TRefreshOutcome::Completed);
    } else if (const auto [first, last] = m_scheduler.Uncommitted(); first < last) {
        ScheduleCommit();
    }
}

void TQuoteRefresh::ReceiveInOrder() {
    while (!m_interrupted && !m_ended) {
        const std::optional<int> next = m_scheduler.NextToReceive();
        if (!next)
            return;
        TRequest &request = m_requests[size_t(*next)];
        if (!request.Skipped) {
            const TQuoteResult result = ReceivePrice(std::move(request.Pending), request.Symbol, request.Range);
            if (result.Failure == TQuoteFailure::None) {
                request.Price = result.Price;
                request.DelayMinutes = result.DelayMinutes;
                request.QuoteTime = result.QuoteTime;
            }
            else
                request.FailureReason = QuoteFailureText(result, m_client);
        }
        m_scheduler.Received();
        // The list may have shrunk while the requests ran (the CLI has no buttons to disable):
        // stop at its end.
        const int warrant = *next / RequestsPerWarrant;
        if (*next % RequestsPerWarrant == StockBase &&
            warrant >= m_store.Count) {
            m_scheduler.EndBefore(warrant);
            AbortRequestsUnderWay();
        }
    }
}

void TQuoteRefresh::SendMore() {
    while (!m_stopRequested) {
        const std::optional<int> next = m_scheduler.NextToSend();
        if (!next)
            return;
        const int k = *next;
        const int warrant = k / RequestsPerWarrant;
        if (warrant >= m_store.Count) {
            m_scheduler.EndBefore(warrant);
            return;
        }
        TRequest &request = m_requests[size_t(k)];
        const TStockInfo &record = m_store.Stocks[warrant];
        const int role = k % RequestsPerWarrant;
        if (role == WarrantPrice && m_asks && !m_asks(record)) {
            for (int skipped = k; skipped < k + RequestsPerWarrant; ++skipped)
                m_requests[size_t(skipped)].Skipped = true;
            m_scheduler.Passed(k);
            m_scheduler.PassRestOfWarrant(k);
            continue;
        }
        // A row without limit bases asks its warrant's previous close alone, nothing of its stock.
        if (role == StockBase && !AsksBases(record)) {
            request.Skipped = true;
            m_scheduler.Passed(k);
            continue;
        }
        request.PreviousClose = role == WarrantBase && !AsksBases(record);
        request.Code = role == WarrantPrice || role == WarrantBase
                           ? record.QZCode
                           : record.GPCode;
        request.Symbol = RowSymbol(request.Code, record.SFLX);
        request.Range = role == WarrantPrice || role == WarrantBase ? KindOf(record.SFLX).Prices
                                                                    : KindOf(record.SFLX).UnderlyingPrices;
        request.Pending = m_client.Send(request.Symbol,
                                        role >= WarrantBase ? BaseFormat : LastPriceFormat);
        if (request.Pending) {
            m_scheduler.SentUnderWay(k);
            // Only marked here: the reply is still the one calling, so it must not be freed yet.
            request.Pending->WhenEnded([this, k] {
                m_scheduler.Ended(k);
                ScheduleAdvance();
            });
        } else {
            m_scheduler.Passed(k); // a refused server address: nothing was sent
        }
        // A row without bases or a previous close to fetch is done with its stock's request, also
        // when the refresh is stopped right after it.
        if (role == StockPrice && !AsksBases(record) && !KeepsPreviousClose(record)) {
            for (int skipped = k + 1; skipped % RequestsPerWarrant != 0; ++skipped)
                m_requests[size_t(skipped)].Skipped = true;
            m_scheduler.PassRestOfWarrant(k);
        }
    }
}

void TQuoteRefresh::AbortRequestsUnderWay() {
    const auto [first, last] = m_scheduler.Unreceived();
    for (int k = first; k < last; ++k)
        m_requests[size_t(k)].Pending.reset(); // aborts the request and drops its queued end
    m_scheduler.ForgetUnreceived();
}

void TQuoteRefresh::ScheduleCommit() {
    if (m_commitScheduled)
        return;
    m_commitScheduled = true;
    // Queued behind the answers that arrived meanwhile, so that one write covers them all.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_commitScheduled = false;
            if (m_ended || !m_running || m_committing)
                return;
            Commit();
            Advance();
        },
        Qt::QueuedConnection);
}

void TQuoteRefresh::Commit() {
    const auto [first, last] = m_scheduler.Uncommitted();
    if (m_ended || first >= last)
        return;
    std::vector<TArrivedPrices> arrived;
    for (int i = first; i < last; ++i) {
        const auto request = [&](TRefreshScheduler::TRole role) -> const TRequest & {
            return m_requests[size_t(RequestsPerWarrant * i + role)];
        };
        const TRequest &first = request(WarrantBase); // an option's base or a previous close
        arrived.push_back({i, request(WarrantPrice).Code, request(StockPrice).Code, request(WarrantPrice).Price,
                           request(StockPrice).Price, first.PreviousClose ? std::nullopt : first.Price,
                           request(StockBase).Price, first.PreviousClose ? first.Price : std::nullopt});
    }
    m_committing = true;
    int dropped = 0;
    const TCommitResult result = CommitPrices(m_store, arrived, m_writeError, dropped);
    m_committing = false;
    CountDropped(dropped);
    std::optional<TRefreshOutcome> refused;
    if (result == TCommitResult::SaveRefused)
        refused = TRefreshOutcome::SaveFailed;
    else if (result == TCommitResult::WriteFailed)
        refused = TRefreshOutcome::WriteFailed;
    if (refused) {
        // After SaveFailed the store has shown its one message: one per warrant would follow,
        // and none of them would be saved either.
        m_saveFailed = refused == TRefreshOutcome::SaveFailed;
        End(*refused);
        return;
    }
    m_scheduler.Committed();
    for (int i = first; i < last; ++i) {
        MarkPrices(i);
        ++m_applied;
        m_position = m_applied * 100 / m_count;
        emit ProgressChanged(m_position);
    }
}

void TQuoteRefresh::MarkPrices(int Index) {
    const TStockInfo &record = m_store.Stocks[Index];
    const TRequest &warrant = m_requests[size_t(RequestsPerWarrant * Index + WarrantPrice)];
    const TRequest &stock = m_requests[size_t(RequestsPerWarrant * Index + StockPrice)];
    if (warrant.Skipped || record.QZCode != warrant.Code || record.GPCode != stock.Code)
        return;
    const QDateTime now = m_clock();
    const auto mark = [&](const TRequest &request) {
        return request.Price ? TPriceMarks::TMark{true, now, {}, request.DelayMinutes, request.QuoteTime}
                             : TPriceMarks::TMark{false, {}, request.FailureReason, 0};
    };
    m_marks.Set(record, TPriceMarks::WarrantPrice, mark(warrant));
    m_marks.Set(record, TPriceMarks::StockPrice, mark(stock));
    const int row = Index + 1;
    if (m_grid.RowCount() <= row || m_grid.ColCount() <= ColumnIndex(TGridColumn::StockClose))
        return;
    if (warrant.Price)
        m_grid.ShowPrice(TGridColumn::WarrantClose, row, record.ZXQZJG, record.SFLX);
    if (stock.Price)
        m_grid.ShowPrice(TGridColumn::StockClose, row, record.ZXGPJG, record.SFLX);
    m_marks.ShowInRow(m_grid, row, record);
}

void TQuoteRefresh::End(TRefreshOutcome Outcome) {
    if (m_ended)
        return;
    m_ended = true;
    m_outcome = Outcome;
    AbortRequestsUnderWay();
    // Said from the event loop, so that a slot of Finished that starts the next refresh finds
    // this one's calls returned; after the application's quit no event loop runs any more.
    if (m_interrupted)
        Finish();
    else
        QMetaObject::invokeMethod(this, [this] { Finish(); }, Qt::QueuedConnection);
}

void TQuoteRefresh::FetchQuote(const QString &Symbol, const QString &FormatCode,
                               std::function<void(const TQuoteResult &)> Done) {
    m_launcher.WhenReady(m_client.QuoteServer(), [this, Symbol, FormatCode, Done = std::move(Done)] {
        m_client.FetchQuote(Symbol, FormatCode, [this, Done](TQuoteResult result) {
            m_launcher.Explain(result);
            Done(Received(std::move(result)));
        });
    });
}

TQuoteResult TQuoteRefresh::Received(TQuoteResult Result) {
    if (Result.HasAnswer)
        emit AnswerReceived(Result.Answer);
    return Result;
}

TQuoteResult TQuoteRefresh::ReceivePrice(std::unique_ptr<TPendingQuote> Pending,
                                         const QString &Symbol, const TPriceRange &Range) {
    TQuoteResult result = m_client.Receive(std::move(Pending));
    m_launcher.Explain(result);
    result = Received(std::move(result));
    RefuseImplausiblePrice(result, Range);
    ++m_requestCount;
    CountFailure(Symbol, result);
    return result;
}

void TQuoteRefresh::CountDropped(int Dropped) {
    if (Dropped > 0 && m_failureCount == 0) {
        m_firstFailedSymbol = m_store.FileName();
        m_firstFailureReason = QStringLiteral("列表已被其他程序修改");
    }
    m_failureCount += Dropped;
}

void TQuoteRefresh::CountFailure(const QString &Symbol, const TQuoteResult &Result) {
    if (Result.Failure != TQuoteFailure::None && m_failureCount++ == 0) {
        m_firstFailedSymbol = Symbol;
        m_firstFailureReason = QuoteFailureText(Result, m_client);
    }
}
