// SPDX-License-Identifier: GPL-3.0-or-later
#include "quotes/QuoteRefresh.h"

#include "quotes/ExchangeSymbol.h"
#include "quotes/QuoteAnswer.h"
#include "common/GridModel.h"
#include "common/InstrumentKind.h"
#include "quotes/QuoteFailureText.h"
#include "store/uXMLControl.h"

#include <QEventLoop>

#include <exception>
#include <optional>
#include <tuple>
#include <utility>

namespace {

// A warrant's requests, in the order they are sent; the bases only for an option row.
enum TRequestRole { WarrantPrice, StockPrice, WarrantBase, StockBase, RequestsPerWarrant };

const QString LastPriceFormat = QStringLiteral("a");
const QString BaseFormat = QStringLiteral("p"); // previous settlement or previous close
constexpr int WarrantPriceColumn = 2;
constexpr int StockPriceColumn = 3;

bool AsksBases(const TStockInfo &record) {
    return KindOf(record.SFLX).LimitBases;
}

} // namespace

TQuoteRefresh::TQuoteRefresh(TLocalSetInfo &Store, TGridModel &Grid, const QString &QuoteServer,
                             const QString &AnswerFile, TQuoteLimits Limits, int Connections,
                             QObject *parent)
    : QObject(parent), m_store(Store), m_grid(Grid),
      m_client(QuoteServer, AnswerFile, Limits, Connections), m_connections(qMax(Connections, 1)) {}

bool TQuoteRefresh::RefreshRealPrices(std::function<bool(const TStockInfo &)> Asks) {
    if (m_running)
        return false;
    m_asks = std::move(Asks);
    m_stopRequested = false;
    m_interrupted = false;
    m_ended = false;
    m_outcome = TOutcome::Completed;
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
    m_nextToSend = m_nextToReceive = m_nextToCommit = m_underWay = 0;
    m_end = RequestsPerWarrant * count;
    m_count = count;
    m_applied = 0;
    m_position = 0;
    // Finished is said before the error goes on, so that no slot runs while the stack unwinds.
    const auto finish = [this](TOutcome outcome) {
        m_summary = Summary(outcome);
        m_requests.clear();
        m_running = false;
        emit Finished();
    };
    try {
        emit Started();
        emit ProgressChanged(0);
        if (count > 0)
            m_launcher.EnsureRunning(m_client.QuoteServer());
        Advance();
        if (!m_ended) {
            QEventLoop loop;
            m_loop = &loop;
            loop.exec();
            m_loop = nullptr;
        }
        // The application's quit ends every event loop: the requests under way are cut short.
        if (!m_ended) {
            TQuoteResult interrupted;
            interrupted.Failure = TQuoteFailure::Interrupted;
            for (int k = m_nextToReceive; k < m_nextToSend; ++k)
                if (m_requests[size_t(k)].Pending) {
                    ++m_requestCount;
                    CountFailure(m_requests[size_t(k)].Symbol, interrupted);
                }
            m_interrupted = true;
            Advance();
        }
    } catch (...) {
        m_loop = nullptr;
        finish(TOutcome::WriteFailed);
        throw;
    }
    if (m_outcome == TOutcome::WriteFailed) {
        try {
            std::rethrow_exception(m_writeError);
        } catch (const std::exception &error) {
            m_abortReason = QString::fromUtf8(error.what());
        } catch (...) {
        }
        finish(m_outcome);
        std::rethrow_exception(std::exchange(m_writeError, nullptr));
    }
    finish(m_outcome);
    return true;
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
        const bool receivable = m_nextToReceive < m_nextToSend &&
                                m_requests[size_t(m_nextToReceive)].Ended;
        if (!receivable || m_interrupted)
            break;
    }
    if (m_interrupted) {
        AbortRequestsUnderWay();
        Commit();
        End(TOutcome::Stopped);
    } else if (m_stopRequested) {
        // The requests under way are waited for; the warrants they complete are applied.
        if (m_underWay == 0) {
            Commit();
            End(TOutcome::Stopped);
        }
    } else if (m_nextToReceive >= m_end) {
        Commit();
        if (!m_ended && m_position != 100)
            emit ProgressChanged(100);
        End(TOutcome::Completed);
    } else if (m_nextToCommit < m_nextToReceive / RequestsPerWarrant) {
        ScheduleCommit();
    }
}

void TQuoteRefresh::ReceiveInOrder() {
    while (m_nextToReceive < m_nextToSend && m_requests[size_t(m_nextToReceive)].Ended &&
           !m_interrupted && !m_ended) {
        TRequest &request = m_requests[size_t(m_nextToReceive)];
        if (!request.Skipped) {
            const TQuoteResult result = ReceivePrice(std::move(request.Pending), request.Symbol, request.Range);
            if (result.Failure == TQuoteFailure::Interrupted) {
                m_interrupted = true;
                return;
            }
            if (result.Failure == TQuoteFailure::None) {
                request.Price = result.Price;
                request.DelayMinutes = result.DelayMinutes;
            }
            else
                request.FailureReason = QuoteFailureText(result, m_client);
        }
        ++m_nextToReceive;
        // The list may have shrunk while the requests ran (the CLI has no buttons to disable):
        // stop at its end.
        const int warrant = (m_nextToReceive - 1) / RequestsPerWarrant;
        if (m_nextToReceive % RequestsPerWarrant == 0 && warrant >= m_store.Count) {
            m_nextToReceive = m_end = RequestsPerWarrant * warrant;
            AbortRequestsUnderWay();
        }
    }
}

void TQuoteRefresh::SendMore() {
    while (m_underWay < m_connections && m_nextToSend < m_end && !m_stopRequested) {
        const int k = m_nextToSend;
        const int warrant = k / RequestsPerWarrant;
        if (warrant >= m_store.Count) {
            m_end = k - k % RequestsPerWarrant;
            return;
        }
        TRequest &request = m_requests[size_t(k)];
        const TStockInfo &record = m_store.Stocks[warrant];
        const int role = k % RequestsPerWarrant;
        if (role == WarrantPrice && m_asks && !m_asks(record)) {
            for (; m_nextToSend < k + RequestsPerWarrant; ++m_nextToSend) {
                TRequest &skipped = m_requests[size_t(m_nextToSend)];
                skipped.Skipped = skipped.Ended = true;
            }
            continue;
        }
        request.Code = role == WarrantPrice || role == WarrantBase ? record.QZCode : record.GPCode;
        request.Symbol = RowSymbol(request.Code, record.SFLX);
        request.Range = role == WarrantPrice || role == WarrantBase ? KindOf(record.SFLX).Prices : KindOf(record.SFLX).UnderlyingPrices;
        ++m_nextToSend;
        request.Pending = m_client.Send(request.Symbol,
                                        role >= WarrantBase ? BaseFormat : LastPriceFormat);
        // A row without bases to fetch is done with its stock's request, also when the refresh
        // is stopped right after it.
        if (role == StockPrice && !AsksBases(record))
            for (; m_nextToSend % RequestsPerWarrant != 0; ++m_nextToSend) {
                TRequest &skipped = m_requests[size_t(m_nextToSend)];
                skipped.Skipped = skipped.Ended = true;
            }
        if (!request.Pending) { // a refused server address: nothing was sent
            request.Ended = true;
            continue;
        }
        ++m_underWay;
        // Only marked here: the reply is still the one calling, so it must not be freed yet.
        request.Pending->WhenEnded([this, k] {
            m_requests[size_t(k)].Ended = true;
            --m_underWay;
            ScheduleAdvance();
        });
    }
}

void TQuoteRefresh::AbortRequestsUnderWay() {
    for (int k = m_nextToReceive; k < m_nextToSend; ++k) {
        TRequest &request = m_requests[size_t(k)];
        if (request.Pending && !request.Ended)
            --m_underWay;
        request.Pending.reset(); // aborts the request and drops its queued end
    }
    m_nextToSend = m_nextToReceive;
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
    const int first = m_nextToCommit;
    const int last = m_nextToReceive / RequestsPerWarrant; // warrants before it have every answer
    if (m_ended || first >= last)
        return;
    // Only the prices and bases that arrived are written; warrants whose codes changed since
    // their requests were sent keep theirs.
    QList<TPriceWrite> writes;
    std::vector<TStockInfo> oldRecords;
    for (int i = first; i < last; ++i) {
        TStockInfo &record = m_store.Stocks[i];
        const auto answer = [&](TRequestRole role) -> const std::optional<double> & {
            return m_requests[size_t(RequestsPerWarrant * i + role)].Price;
        };
        if (record.QZCode != m_requests[size_t(RequestsPerWarrant * i + WarrantPrice)].Code ||
            record.GPCode != m_requests[size_t(RequestsPerWarrant * i + StockPrice)].Code)
            continue;
        const TPriceWrite write{i, answer(WarrantPrice).has_value(), answer(StockPrice).has_value(),
                                answer(WarrantBase).has_value(), answer(StockBase).has_value()};
        if (!write.WarrantPrice && !write.StockPrice && !write.WarrantBase && !write.StockBase)
            continue;
        writes.append(write);
        oldRecords.push_back(record);
        record.ZXQZJG = answer(WarrantPrice).value_or(record.ZXQZJG);
        record.ZXGPJG = answer(StockPrice).value_or(record.ZXGPJG);
        if (write.WarrantBase)
            record.HYQJSJ = answer(WarrantBase);
        if (write.StockBase)
            record.BDQSPJ = answer(StockBase);
    }
    const auto putBack = [&] {
        for (size_t n = 0; n < oldRecords.size(); ++n)
            m_store.Stocks[writes[qsizetype(n)].Index] = oldRecords[n];
    };
    bool saved = true;
    m_committing = true;
    try {
        saved = writes.isEmpty() || m_store.SavePrices(writes);
        m_committing = false;
    } catch (...) {
        m_committing = false;
        putBack();
        m_writeError = std::current_exception();
        End(TOutcome::WriteFailed);
        return;
    }
    if (!saved) {
        // The store has shown its one message: one per warrant would follow, and none of them
        // would be saved either.
        putBack();
        m_saveFailed = true;
        End(TOutcome::SaveFailed);
        return;
    }
    m_nextToCommit = last;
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
        return request.Price ? TPriceMarks::TMark{true, now, {}, request.DelayMinutes}
                             : TPriceMarks::TMark{false, {}, request.FailureReason, 0};
    };
    m_marks.Set(record, TPriceMarks::WarrantPrice, mark(warrant));
    m_marks.Set(record, TPriceMarks::StockPrice, mark(stock));
    const int row = Index + 1;
    if (m_grid.RowCount() <= row || m_grid.ColCount() <= StockPriceColumn)
        return;
    // With the row's decimals: four for an option's tick.
    if (warrant.Price)
        m_grid.SetCell(WarrantPriceColumn, row, FormatRowPrice(record.ZXQZJG, record.SFLX));
    if (stock.Price)
        m_grid.SetCell(StockPriceColumn, row, FormatRowPrice(record.ZXGPJG, record.SFLX));
    m_marks.ShowInRow(m_grid, row, record);
}

void TQuoteRefresh::End(TOutcome Outcome) {
    if (m_ended)
        return;
    m_ended = true;
    m_outcome = Outcome;
    AbortRequestsUnderWay();
    if (m_loop)
        m_loop->quit();
}

TQuoteResult TQuoteRefresh::FetchQuote(const QString &Symbol, const QString &FormatCode) {
    m_launcher.EnsureRunning(m_client.QuoteServer());
    TQuoteResult result = m_client.FetchQuote(Symbol, FormatCode);
    m_launcher.Explain(result);
    return Received(std::move(result));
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

void TQuoteRefresh::CountFailure(const QString &Symbol, const TQuoteResult &Result) {
    if (Result.Failure != TQuoteFailure::None && m_failureCount++ == 0) {
        m_firstFailedSymbol = Symbol;
        m_firstFailureReason = QuoteFailureText(Result, m_client);
    }
}

QString TQuoteRefresh::Summary(TOutcome Outcome) const {
    const QString server = m_client.QuoteServer();
    const QString firstFailure =
        QStringLiteral("第一次失败的是 %1：%2").arg(m_firstFailedSymbol, m_firstFailureReason);
    if (Outcome == TOutcome::Completed) {
        if (m_requestCount == 0)
            return QStringLiteral("实盘数据已更新：没有发送请求（行情服务器 %1）").arg(server);
        if (m_failureCount == 0)
            return QStringLiteral("实盘数据已更新：%1 次请求全部成功（行情服务器 %2）")
                .arg(m_requestCount)
                .arg(server);
        if (m_failureCount == m_requestCount)
            return QStringLiteral("实盘数据未更新：%1 次请求全部失败，价格保持原值；%2")
                .arg(m_requestCount)
                .arg(firstFailure);
        return QStringLiteral("实盘数据部分更新：%1 次请求中 %2 次失败，未更新的价格保持原值；%3")
            .arg(m_requestCount)
            .arg(m_failureCount)
            .arg(firstFailure);
    }
    QString prefix;
    switch (Outcome) {
    case TOutcome::Completed:
    case TOutcome::Stopped: prefix = QStringLiteral("实盘数据获取已停止："); break;
    case TOutcome::SaveFailed:
        prefix = QStringLiteral("实盘数据获取中止：价格未能保存到 %1：").arg(m_store.FileName());
        break;
    case TOutcome::WriteFailed:
        prefix = m_abortReason.isEmpty() ? QStringLiteral("实盘数据获取中止：")
                                         : QStringLiteral("实盘数据获取中止（%1）：").arg(m_abortReason);
        break;
    }
    // An early end keeps every price of the warrants not applied.
    const bool priceKept = m_failureCount > 0 || m_applied < m_count;
    return prefix + Counts() + (priceKept ? QStringLiteral("；未更新的价格保持原值") : QString());
}

QString TQuoteRefresh::Counts() const {
    if (m_requestCount == 0)
        return QStringLiteral("没有发送请求（行情服务器 %1）").arg(m_client.QuoteServer());
    if (m_failureCount == 0)
        return QStringLiteral("%1 次请求全部成功（行情服务器 %2）")
            .arg(m_requestCount)
            .arg(m_client.QuoteServer());
    return QStringLiteral("%1 次请求中 %2 次失败，第一次失败的是 %3：%4")
        .arg(m_requestCount)
        .arg(m_failureCount)
        .arg(m_firstFailedSymbol, m_firstFailureReason);
}
