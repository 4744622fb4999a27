// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quotes/GatewayLauncher.h"
#include "quotes/PriceMarks.h"
#include "quotes/QuoteClient.h"
#include "quotes/QuoteLimits.h"
#include "quotes/QuoteResult.h"
#include "quotes/RefreshScheduler.h"
#include "quotes/RefreshSummary.h"
#include "common/InstrumentKind.h"
#include "common/TradingSessions.h"

#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TGridModel;
class TLocalSetInfo;
struct TStockInfo;

// The refresh of every warrant's and stock's last price (the button "获取实盘数据", the CLI's
// refresh). It asks for each warrant's price, then its stock's, in table order, and for a row of
// the ETF-option rule then also the bases of its limits: the contract's previous settlement and
// its fund's previous close (format "p"), which go into HYQJSJ and BDQSPJ; a held row (CCSL not
// 0) of another kind asks its warrant's previous close (format "p") instead, the base of its day
// P&L, which goes into ZRSPJ (KeepsPreviousClose); a watched row asks its two prices only. Up to
// Connections requests are under way at once, driven by the replies' signals from Qt's event
// loop; nothing waits inside the refresh.
// Results are applied strictly in table order: a warrant's prices go into the record, the list
// file and grid columns 2 and 3 ("0.000") only after every warrant before it, and the progress
// moves to k × 100 / N once k warrants are applied. List-file writes are group-committed: one
// rewrite covers every warrant whose answers arrived since the last one began, and only one runs
// at a time. A failed request (any transport or answer failure, or a price of 0 or below) keeps
// that price (or base) as it was in the record, the file and the grid, and the refresh goes on;
// the others of the warrant are written alone. PriceMarks() tells which prices arrived and why the
// others did not; SummaryText() tells afterwards how many requests failed and why the first did.
class TQuoteRefresh final : public QObject {
    Q_OBJECT

public:
    // QuoteServer and AnswerFile as for TQuoteClient; Connections: the requests under way at
    // once (1: each request is sent once the one before it has been answered).
    // REQUIRES: Store and Grid outlive this object.
    TQuoteRefresh(TLocalSetInfo &Store, TGridModel &Grid, const QString &QuoteServer,
                  const QString &AnswerFile, TQuoteLimits Limits = {}, int Connections = 1,
                  QObject *parent = nullptr);

    // Starts the refresh over the Count warrants the store holds now and returns at once; the
    // replies' signals drive it from the event loop, and Finished says it has ended. Asking the
    // default quote server with nothing listening there, it first starts the bundled gateway (see
    // TGatewayLauncher), which then lives as long as this object. It ends early when the store
    // holds fewer warrants by the time a warrant is sent or applied, and a warrant whose codes
    // are not the ones its requests were sent for keeps its prices. Emits Started,
    // ProgressChanged(0), ProgressChanged(k × 100 / N) once k warrants are applied (100 when all
    // are done), and Finished on every way out, from the event loop. Returns false, doing
    // nothing, while a refresh is running; true otherwise.
    // A list file that cannot be written ends the refresh at that write: WriteError() holds the
    // store's exception after Finished. A list file that cannot be read to save the prices
    // (deleted, unreadable) ends it the same way without an exception, after the store's one
    // message; SaveFailed() tells so afterwards. Either way the warrants of the refused write
    // keep their old prices in the record, the grid and the file, and the progress stays where
    // it was.
    // With Asks, only the warrants it accepts (when their requests are sent) are asked for; the
    // others keep their prices and marks and count as done for the progress.
    // REQUIRES: this object is not destroyed while IsRunning().
    bool Start(std::function<bool(const TStockInfo &)> Asks = {});

    // The clock of the marks' times; the system's unless a test sets another.
    void SetClock(TClock Clock) { m_marks.SetClock(Clock); m_clock = std::move(Clock); }

    // Makes the running refresh end once the requests under way have returned: nothing more is
    // sent, the warrants whose two answers have arrived are applied, every other warrant keeps
    // its old prices everywhere. No effect when none runs. The application's quit during a
    // refresh ends it at once: its requests under way are aborted and counted as interrupted.
    void Stop();

    bool IsRunning() const { return m_running; }

    // One request through the refresh's client, for a caller outside the refresh (the window's
    // FetchQuote), so that one network manager and its open connection serve both: Done gets
    // its result from the event loop, as TQuoteClient::FetchQuote gives it; a stored answer is
    // reported through AnswerReceived before. It counts in no summary and may run during a
    // refresh; the bundled gateway is started first as for a refresh.
    void FetchQuote(const QString &Symbol, const QString &FormatCode,
                    std::function<void(const TQuoteResult &)> Done);
    // The quote server asked, as given (a trailing "/" dropped).
    const QString &QuoteServer() const { return m_client.QuoteServer(); }

    // For a program that makes no more requests: closes the client's connections and asks the
    // gateway this object started to end at once, so that it ends while the program finishes;
    // this object waits for it when it goes. The gateway's threads see their connections close
    // all at once rather than one by one as it ends.
    void ReleaseGateway() {
        m_client.CloseConnections();
        m_launcher.BeginStop();
    }

    // After a refresh: one line for the status bar naming the quote server, e.g.
    // "实盘数据已更新：120 次请求全部成功（行情服务器 http://127.0.0.1:8765）",
    // "实盘数据部分更新：120 次请求中 2 次失败，未更新的价格保持原值；第一次失败的是 580000.ss：…" or
    // "实盘数据未更新：120 次请求全部失败，价格保持原值；第一次失败的是 580000.ss：…";
    // a refresh ended by the list file names it: "实盘数据获取中止：价格未能保存到 <path>：…", and
    // one that ended early adds "；未更新的价格保持原值" when a price was kept. Empty before the
    // first refresh.
    QString SummaryText() const { return m_summary; }
    // Requests sent and requests failed by the last refresh.
    int RequestCount() const { return m_requestCount; }
    int FailureCount() const { return m_failureCount; }
    // True when the last refresh ended because the list file could not be read to save a
    // warrant's prices (the store has shown its one message by then).
    bool SaveFailed() const { return m_saveFailed; }
    // The store's exception when the last refresh ended at a list file that could not be
    // written; null otherwise.
    std::exception_ptr WriteError() const { return m_writeError; }
    // The marks of the prices the refreshes asked for: each refresh replaces those of the
    // warrants it asks for. The window forgets a warrant's marks when its prices are written by
    // hand.
    TPriceMarks &PriceMarks() { return m_marks; }
    const TPriceMarks &PriceMarks() const { return m_marks; }

signals:
    void Started();
    // The progress bar's position, 0..100.
    void ProgressChanged(int Position);
    // The whole text of each answer stored in the answer file, for the window's hidden mmhtml.
    void AnswerReceived(const QString &Text);
    void Finished();

private:
    // One of the four requests of a warrant, by its place among them (TRequestRole).
    struct TRequest {
        QString Code;   // the code it was sent for
        QString Symbol; // its quote symbol (RowSymbol)
        TPriceRange Range{}; // the plausible prices of its row's kind, of the warrant or its stock
        int DelayMinutes = 0; // of the price, as the server said
        std::optional<QDateTime> QuoteTime; // of the price, as the server said
        std::unique_ptr<TPendingQuote> Pending;
        bool Skipped = false; // a base of a row that has none to fetch: nothing was sent
        bool PreviousClose = false; // sent in the first base's place for the warrant's previous close
        std::optional<double> Price; // empty when the request failed
        QString FailureReason;
    };

    // Takes in the requests that ended, sends more, applies what is complete, ends the refresh
    // when nothing is left; called after each event that changes the state.
    void Advance();
    // Advance from the event loop, once for all that happened before it runs.
    void ScheduleAdvance();
    void ReceiveInOrder();
    void SendMore();
    void ScheduleCommit();
    // Writes the warrants received since the last commit in one store operation and shows them.
    void Commit();
    void AbortRequestsUnderWay();
    void End(TRefreshOutcome Outcome);
    // The application quits: the requests under way are counted as interrupted, and the
    // refresh ends at once.
    void Interrupt();
    // Says the end: the summary, then Finished.
    void Finish();
    // The result of Symbol's request, a price that Range does not hold made a failure. Counts the request
    // for the summary.
    TQuoteResult ReceivePrice(std::unique_ptr<TPendingQuote> Pending, const QString &Symbol, const TPriceRange &Range);
    void CountFailure(const QString &Symbol, const TQuoteResult &Result);
    // Warrants whose prices arrived but whose rows another program removed from the file count
    // as failures, "列表已被其他程序修改" naming the list file.
    void CountDropped(int Dropped);
    // Marks the prices of warrant `Index` and shows them in its grid row.
    void MarkPrices(int Index);
    // Reports a stored answer through AnswerReceived.
    TQuoteResult Received(TQuoteResult Result);

    TLocalSetInfo &m_store;
    TGridModel &m_grid;
    TQuoteClient m_client;
    TGatewayLauncher m_launcher;
    TPriceMarks m_marks;
    TClock m_clock = SystemClock;
    std::function<bool(const TStockInfo &)> m_asks; // empty: every warrant
    int m_connections;
    bool m_running = false;
    bool m_stopRequested = false;
    bool m_interrupted = false; // the application quit: no request can end any more
    bool m_ended = false;
    TRefreshOutcome m_outcome = TRefreshOutcome::Completed;
    std::exception_ptr m_writeError;
    std::vector<TRequest> m_requests;
    TRefreshScheduler m_scheduler;
    bool m_commitScheduled = false;
    bool m_advanceScheduled = false;
    bool m_committing = false; // a list-file write is under way
    int m_count = 0; // warrants in the store when the refresh began
    int m_applied = 0; // warrants applied
    int m_position = 0;
    int m_requestCount = 0;
    int m_failureCount = 0;
    bool m_saveFailed = false;
    QString m_firstFailedSymbol;
    QString m_firstFailureReason;
    QString m_abortReason; // why the list file ended the refresh
    QString m_summary;
};
