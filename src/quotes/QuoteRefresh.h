#pragma once

#include "QuoteClient.h"
#include "QuoteLimits.h"
#include "QuoteResult.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class TGridModel;
class TLocalSetInfo;

// The refresh of every warrant's and stock's last price (the button "获取实盘数据", the CLI's
// refresh). For each warrant in table order it takes the warrant's price, then its stock's,
// puts both into the record, writes them to the list file in one store operation and shows them
// in grid columns 2 and 3 as "0.000"; then it moves the progress by 100 div N and processes
// pending events before the next warrant. The next warrant's request is sent before this one's
// prices are written, so the network and the disk work at once. A failed request gives the price 0 and the refresh
// goes on; SummaryText() tells afterwards how many requests failed and why the first one did.
class TQuoteRefresh final : public QObject {
    Q_OBJECT

public:
    // QuoteServer and AnswerFile as for TQuoteClient.
    // REQUIRES: Store and Grid outlive this object.
    TQuoteRefresh(TLocalSetInfo &Store, TGridModel &Grid, const QString &QuoteServer,
                  const QString &AnswerFile, TQuoteLimits Limits = {},
                  QObject *parent = nullptr);

    // Runs the refresh over the Count warrants the store holds at the start; it ends early when
    // the store holds fewer warrants by the time a warrant's requests return, and a warrant
    // whose codes changed meanwhile keeps its prices. Emits Started, ProgressChanged(0), one
    // ProgressChanged per warrant, ProgressChanged(100) when all are done, and Finished on every
    // way out. Returns false at once, doing nothing, while a refresh is running (a handler that
    // runs during the refresh's event processing tried to start a second one); true otherwise.
    // A list file that cannot be written ends the refresh at that warrant: the store's exception
    // reaches the caller after Finished; that warrant's record holds its two new prices, the
    // list file and the grid do not, and the progress stays where it was. A list file that
    // cannot be read to save the prices (deleted, unreadable) ends it the same way without an
    // exception, after the store's one message; SaveFailed() tells so afterwards.
    // REQUIRES: this object is not destroyed while IsRunning().
    bool RefreshRealPrices();

    // Makes the running refresh end once the request under way has returned; a request already
    // sent for the next warrant is aborted. A warrant whose stock request was not sent keeps its
    // old prices everywhere. No effect when none runs.
    // A request interrupted by the application's quit ends the refresh the same way, and its
    // warrant keeps its old prices everywhere.
    void Stop();

    bool IsRunning() const { return m_running; }

    // One request through the refresh's client, for a caller outside the refresh (the window's
    // FetchQuote), so that one network manager and its open connection serve both. As
    // TQuoteClient::FetchQuote; a stored answer is reported through AnswerReceived. It counts
    // in no summary and may run during a refresh.
    TQuoteResult FetchQuote(const QString &Symbol, const QString &FormatCode);
    // The quote server asked, as given (a trailing "/" dropped).
    const QString &QuoteServer() const { return m_client.QuoteServer(); }

    // After a refresh: one line for the status bar naming the quote server, e.g.
    // "实盘数据已更新：120 次请求全部成功（行情服务器 http://127.0.0.1:8765）" or
    // "实盘数据已更新：120 次请求中 2 次失败，第一次失败的是 580000.ss：无法访问行情服务器 …";
    // a refresh ended by the list file names it: "实盘数据获取中止：价格未能保存到 <path>：…".
    // Empty before the first refresh.
    QString SummaryText() const { return m_summary; }
    // Requests sent and requests failed by the last refresh.
    int RequestCount() const { return m_requestCount; }
    int FailureCount() const { return m_failureCount; }
    // True when the last refresh ended because the list file could not be read to save a
    // warrant's prices (the store has shown its one message by then).
    bool SaveFailed() const { return m_saveFailed; }

signals:
    void Started();
    // The progress bar's position, 0..100.
    void ProgressChanged(int Position);
    // The whole text of each answer stored in the answer file, for the window's hidden mmhtml.
    void AnswerReceived(const QString &Text);
    void Finished();

private:
    enum class TOutcome { Completed, Stopped, SaveFailed };

    TOutcome RefreshAll();
    // Sends the request for the price of Code's symbol.
    std::unique_ptr<TPendingQuote> SendRequest(const QString &Code);
    // The price of Code's symbol from its request, 0 when the request failed; nullopt when it
    // was interrupted. Counts the request for the summary.
    std::optional<double> ReceivePrice(std::unique_ptr<TPendingQuote> Pending, const QString &Code);
    // Reports a stored answer through AnswerReceived.
    TQuoteResult Received(TQuoteResult Result);
    QString Summary(const QString &prefix) const;
    QString FailureText() const;

    TLocalSetInfo &m_store;
    TGridModel &m_grid;
    TQuoteClient m_client;
    bool m_running = false;
    bool m_stopRequested = false;
    int m_requestCount = 0;
    int m_failureCount = 0;
    bool m_saveFailed = false;
    QString m_firstFailedSymbol;
    TQuoteResult m_firstFailure;
    QString m_summary;
};
