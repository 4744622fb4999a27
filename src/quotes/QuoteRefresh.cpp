#include "QuoteRefresh.h"

#include "ExchangeSymbol.h"
#include "GridModel.h"
#include "NumberText.h"
#include "uXMLControl.h"

#include <QEventLoop>

#include <exception>
#include <optional>
#include <tuple>
#include <utility>

namespace {

const QString FormatCode = QStringLiteral("a");
constexpr int WarrantPriceColumn = 2;
constexpr int StockPriceColumn = 3;

} // namespace

TQuoteRefresh::TQuoteRefresh(TLocalSetInfo &Store, TGridModel &Grid, const QString &QuoteServer,
                             const QString &AnswerFile, TQuoteLimits Limits, int Connections,
                             QObject *parent)
    : QObject(parent), m_store(Store), m_grid(Grid),
      m_client(QuoteServer, AnswerFile, Limits, Connections), m_connections(qMax(Connections, 1)) {}

bool TQuoteRefresh::RefreshRealPrices() {
    if (m_running)
        return false;
    m_stopRequested = false;
    m_interrupted = false;
    m_ended = false;
    m_outcome = TOutcome::Completed;
    m_writeError = nullptr;
    m_requestCount = 0;
    m_failureCount = 0;
    m_saveFailed = false;
    m_firstFailedSymbol.clear();
    m_firstFailure = {};
    m_summary.clear();
    m_running = true;
    const int count = m_store.Count;
    m_requests.clear();
    m_requests.resize(2 * size_t(count));
    m_nextToSend = m_nextToReceive = m_nextToCommit = m_underWay = 0;
    m_end = 2 * count;
    m_step = count > 0 ? 100 / count : 0;
    m_position = 0;
    // Finished is said before the error goes on, so that no slot runs while the stack unwinds.
    const auto finish = [this](const QString &summaryPrefix) {
        m_summary = Summary(summaryPrefix);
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
                    CountFailure(m_requests[size_t(k)].Code, interrupted);
                }
            m_interrupted = true;
            Advance();
        }
    } catch (...) {
        m_loop = nullptr;
        finish(QStringLiteral("实盘数据获取中止："));
        throw;
    }
    switch (m_outcome) {
    case TOutcome::Completed: finish(QStringLiteral("实盘数据已更新：")); break;
    case TOutcome::Stopped: finish(QStringLiteral("实盘数据获取已停止：")); break;
    case TOutcome::SaveFailed:
        finish(QStringLiteral("实盘数据获取中止：价格未能保存到 %1：").arg(m_store.FileName()));
        break;
    case TOutcome::WriteFailed: {
        QString what;
        try {
            std::rethrow_exception(m_writeError);
        } catch (const std::exception &error) {
            what = QString::fromUtf8(error.what());
        } catch (...) {
        }
        finish(what.isEmpty() ? QStringLiteral("实盘数据获取中止：")
                              : QStringLiteral("实盘数据获取中止（%1）：").arg(what));
        std::rethrow_exception(std::exchange(m_writeError, nullptr));
    }
    }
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
        if (!m_ended)
            emit ProgressChanged(100);
        End(TOutcome::Completed);
    } else if (m_nextToCommit < m_nextToReceive / 2) {
        ScheduleCommit();
    }
}

void TQuoteRefresh::ReceiveInOrder() {
    while (m_nextToReceive < m_nextToSend && m_requests[size_t(m_nextToReceive)].Ended &&
           !m_interrupted && !m_ended) {
        TRequest &request = m_requests[size_t(m_nextToReceive)];
        const std::optional<double> price = ReceivePrice(std::move(request.Pending), request.Code);
        if (!price) {
            m_interrupted = true;
            return;
        }
        request.Price = *price;
        ++m_nextToReceive;
        // The list may have shrunk while the requests ran (the CLI has no buttons to disable):
        // stop at its end.
        const int warrant = (m_nextToReceive - 1) / 2;
        if (m_nextToReceive % 2 == 0 && warrant >= m_store.Count) {
            m_nextToReceive = m_end = 2 * warrant;
            AbortRequestsUnderWay();
        }
    }
}

void TQuoteRefresh::SendMore() {
    while (m_underWay < m_connections && m_nextToSend < m_end && !m_stopRequested) {
        const int k = m_nextToSend;
        const int warrant = k / 2;
        if (warrant >= m_store.Count) {
            m_end = k - k % 2;
            return;
        }
        TRequest &request = m_requests[size_t(k)];
        const TStockInfo &record = m_store.Stocks[warrant];
        request.Code = k % 2 == 0 ? record.QZCode : record.GPCode;
        request.Pending = m_client.Send(ExchangeSymbol(request.Code), FormatCode);
        ++m_nextToSend;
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
    const int last = m_nextToReceive / 2; // warrants before it have both answers
    if (m_ended || first >= last)
        return;
    // Warrants whose codes changed since their requests were sent keep their prices.
    QList<int> indexes;
    std::vector<std::pair<double, double>> oldPrices;
    for (int i = first; i < last; ++i) {
        TStockInfo &record = m_store.Stocks[i];
        if (record.QZCode != m_requests[size_t(2 * i)].Code ||
            record.GPCode != m_requests[size_t(2 * i + 1)].Code)
            continue;
        indexes << i;
        oldPrices.emplace_back(record.ZXQZJG, record.ZXGPJG);
        record.ZXQZJG = m_requests[size_t(2 * i)].Price;
        record.ZXGPJG = m_requests[size_t(2 * i + 1)].Price;
    }
    const auto putBack = [&] {
        for (size_t n = 0; n < oldPrices.size(); ++n) {
            TStockInfo &record = m_store.Stocks[indexes[qsizetype(n)]];
            std::tie(record.ZXQZJG, record.ZXGPJG) = oldPrices[n];
        }
    };
    bool saved = true;
    m_committing = true;
    try {
        saved = indexes.isEmpty() || m_store.SavePrices(indexes);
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
        if (indexes.contains(i) && m_grid.RowCount() > i + 1 && m_grid.ColCount() > StockPriceColumn) {
            m_grid.SetCell(WarrantPriceColumn, i + 1, FormatPrice(m_store.Stocks[i].ZXQZJG));
            m_grid.SetCell(StockPriceColumn, i + 1, FormatPrice(m_store.Stocks[i].ZXGPJG));
        }
        m_position += m_step;
        emit ProgressChanged(qMin(m_position, 100));
    }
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

std::optional<double> TQuoteRefresh::ReceivePrice(std::unique_ptr<TPendingQuote> Pending,
                                                  const QString &Code) {
    TQuoteResult result = m_client.Receive(std::move(Pending));
    m_launcher.Explain(result);
    result = Received(std::move(result));
    ++m_requestCount;
    CountFailure(Code, result);
    if (result.Failure == TQuoteFailure::Interrupted)
        return std::nullopt;
    return result.Price;
}

void TQuoteRefresh::CountFailure(const QString &Code, const TQuoteResult &Result) {
    if (Result.Failure != TQuoteFailure::None && m_failureCount++ == 0) {
        m_firstFailedSymbol = ExchangeSymbol(Code);
        m_firstFailure = Result;
    }
}

QString TQuoteRefresh::Summary(const QString &prefix) const {
    const QString server = m_client.QuoteServer();
    if (m_requestCount == 0)
        return prefix + QStringLiteral("没有发送请求（行情服务器 %1）").arg(server);
    if (m_failureCount == 0)
        return prefix +
               QStringLiteral("%1 次请求全部成功（行情服务器 %2）").arg(m_requestCount).arg(server);
    return prefix + QStringLiteral("%1 次请求中 %2 次失败，第一次失败的是 %3：%4")
                        .arg(m_requestCount)
                        .arg(m_failureCount)
                        .arg(m_firstFailedSymbol, FailureText());
}

QString TQuoteRefresh::FailureText() const {
    const QString server = m_client.QuoteServer();
    const TQuoteLimits &limits = m_client.Limits();
    const QString detail = m_firstFailure.Detail;
    switch (m_firstFailure.Failure) {
    case TQuoteFailure::None:
        break;
    case TQuoteFailure::Unreachable:
        return QStringLiteral("无法访问行情服务器 %1（%2）").arg(server, detail);
    case TQuoteFailure::Timeout:
        return QStringLiteral("行情服务器 %1 在 %2 秒内没有应答")
            .arg(server, FloatToStr(limits.Timeout.count() / 1000.0));
    case TQuoteFailure::HttpStatus:
        return QStringLiteral("行情服务器 %1 返回 HTTP %2").arg(server, detail);
    case TQuoteFailure::TooManyRedirects:
        return QStringLiteral("行情服务器 %1 的重定向超过 %2 次").arg(server).arg(limits.MaxRedirects);
    case TQuoteFailure::AnswerTooLarge:
        return QStringLiteral("行情服务器 %1 的应答超过 %2 字节")
            .arg(server)
            .arg(limits.MaxAnswerBytes);
    case TQuoteFailure::AnswerFile:
        return QStringLiteral("行情服务器 %1 的应答无法存入应答文件 %2（%3）")
            .arg(server, m_client.AnswerFile(), detail);
    case TQuoteFailure::NotANumber:
        return QStringLiteral("行情服务器 %1 的应答不是数字：“%2”").arg(server, detail);
    case TQuoteFailure::InvalidServer:
        return QStringLiteral("行情服务器地址无效：%1").arg(server);
    case TQuoteFailure::Interrupted:
        return QStringLiteral("对行情服务器 %1 的请求在完成前被中断").arg(server);
    case TQuoteFailure::GatewayFailed:
        return QStringLiteral("行情网关无法启动：%1").arg(detail);
    }
    return {};
}
