#include "QuoteRefresh.h"

#include "ExchangeSymbol.h"
#include "GridModel.h"
#include "NumberText.h"
#include "uXMLControl.h"

#include <QCoreApplication>

#include <exception>
#include <optional>

namespace {

const QString FormatCode = QStringLiteral("a");
constexpr int WarrantPriceColumn = 2;
constexpr int StockPriceColumn = 3;

} // namespace

TQuoteRefresh::TQuoteRefresh(TLocalSetInfo &Store, TGridModel &Grid, const QString &QuoteServer,
                             const QString &AnswerFile, TQuoteLimits Limits, QObject *parent)
    : QObject(parent), m_store(Store), m_grid(Grid), m_client(QuoteServer, AnswerFile, Limits) {}

bool TQuoteRefresh::RefreshRealPrices() {
    if (m_running)
        return false;
    m_stopRequested = false;
    m_requestCount = 0;
    m_failureCount = 0;
    m_saveFailed = false;
    m_firstFailedSymbol.clear();
    m_firstFailure = {};
    m_summary.clear();
    m_running = true;
    // Finished is said before the error goes on, so that no slot runs while the stack unwinds.
    const auto finish = [this](const QString &summaryPrefix) {
        m_summary = Summary(summaryPrefix);
        m_running = false;
        emit Finished();
    };
    TOutcome outcome;
    try {
        emit Started();
        outcome = RefreshAll();
    } catch (const std::exception &error) {
        finish(QStringLiteral("实盘数据获取中止（%1）：").arg(QString::fromUtf8(error.what())));
        throw;
    } catch (...) {
        finish(QStringLiteral("实盘数据获取中止："));
        throw;
    }
    switch (outcome) {
    case TOutcome::Completed: finish(QStringLiteral("实盘数据已更新：")); break;
    case TOutcome::Stopped: finish(QStringLiteral("实盘数据获取已停止：")); break;
    case TOutcome::SaveFailed:
        finish(QStringLiteral("实盘数据获取中止：价格未能保存到 %1：").arg(m_store.FileName()));
        break;
    }
    return true;
}

void TQuoteRefresh::Stop() {
    if (m_running)
        m_stopRequested = true;
}

std::unique_ptr<TPendingQuote> TQuoteRefresh::SendRequest(const QString &Code) {
    return m_client.Send(ExchangeSymbol(Code), FormatCode);
}

TQuoteRefresh::TOutcome TQuoteRefresh::RefreshAll() {
    const int count = m_store.Count;
    emit ProgressChanged(0);
    if (count > 0) {
        const int step = 100 / count;
        int position = 0;
        // Each request is sent once the one before it has been answered, so the server always
        // sees a warrant's request before its stock's. The next warrant's request goes out
        // before this warrant's prices are written, so the server answers while the disk works.
        std::unique_ptr<TPendingQuote> warrantRequest = SendRequest(m_store.Stocks[0].QZCode);
        for (int i = 0; i < count && i < m_store.Count; ++i) {
            const QString warrantCode = m_store.Stocks[i].QZCode;
            const QString stockCode = m_store.Stocks[i].GPCode;
            // A request cut short by the application's quit gives no price: the warrant keeps
            // its old ones everywhere, as when a stop arrives before its stock request.
            const std::optional<double> warrantPrice =
                ReceivePrice(std::move(warrantRequest), warrantCode);
            if (!warrantPrice || m_stopRequested)
                return TOutcome::Stopped;
            const std::optional<double> stockPrice =
                ReceivePrice(SendRequest(stockCode), stockCode);
            if (!stockPrice)
                return TOutcome::Stopped;
            if (i + 1 < count && i + 1 < m_store.Count && !m_stopRequested)
                warrantRequest = SendRequest(m_store.Stocks[i + 1].QZCode);
            // The list may have changed while the requests ran (the CLI has no buttons to
            // disable): stop at its end, and never give one warrant another one's prices.
            if (i >= m_store.Count)
                break;
            TStockInfo &record = m_store.Stocks[i];
            if (record.QZCode == warrantCode && record.GPCode == stockCode) {
                record.ZXQZJG = *warrantPrice;
                record.ZXGPJG = *stockPrice;
                // The store has shown its one message: one per warrant would follow, and
                // none of them would be saved either.
                if (!m_store.SavePrices(i)) {
                    m_saveFailed = true;
                    return TOutcome::SaveFailed;
                }
                if (m_grid.RowCount() > i + 1 && m_grid.ColCount() > StockPriceColumn) {
                    m_grid.SetCell(WarrantPriceColumn, i + 1, FormatPrice(*warrantPrice));
                    m_grid.SetCell(StockPriceColumn, i + 1, FormatPrice(*stockPrice));
                }
            }
            position += step;
            emit ProgressChanged(qMin(position, 100));
            if (m_stopRequested)
                return TOutcome::Stopped;
            QCoreApplication::processEvents();
            if (m_stopRequested)
                return TOutcome::Stopped;
        }
    }
    emit ProgressChanged(100);
    return TOutcome::Completed;
}

TQuoteResult TQuoteRefresh::FetchQuote(const QString &Symbol, const QString &FormatCode) {
    return Received(m_client.FetchQuote(Symbol, FormatCode));
}

TQuoteResult TQuoteRefresh::Received(TQuoteResult Result) {
    if (Result.HasAnswer)
        emit AnswerReceived(Result.Answer);
    return Result;
}

std::optional<double> TQuoteRefresh::ReceivePrice(std::unique_ptr<TPendingQuote> Pending,
                                                  const QString &Code) {
    const TQuoteResult result = Received(m_client.Receive(std::move(Pending)));
    ++m_requestCount;
    if (result.Failure != TQuoteFailure::None && m_failureCount++ == 0) {
        m_firstFailedSymbol = ExchangeSymbol(Code);
        m_firstFailure = result;
    }
    if (result.Failure == TQuoteFailure::Interrupted)
        return std::nullopt;
    return result.Price;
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
    }
    return {};
}
