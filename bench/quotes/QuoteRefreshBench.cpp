// SPDX-License-Identifier: GPL-3.0-or-later
// The quote refresh of 60 warrants (120 requests, 60 under way at once as for any server on this
// machine, group-committed list-file writes, 120 answer-file writes) against a loopback quote
// server, beside its floor: 120 bare HTTP round trips to the same server over one kept-alive
// connection, run in turn with the refresh (counter ratio). FetchQuotes and
// ListFileWrites measure the refresh's requests and its list-file writes alone.
// Run: build/bin/bench_quotes

#include "grid/GridModel.h"
#include "LoopbackQuoteServer.h"
#include "MeasureAgainstFloor.h"
#include "quotes/QuoteClient.h"
#include "quotes/QuoteRefresh.h"
#include "FetchToEnd.h"
#include "RefreshToEnd.h"
#include "store/uXMLControl.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>

namespace {

constexpr int Warrants = MaxStocks;
constexpr int Requests = 2 * Warrants;

LoopbackQuoteServer &Server() {
    static LoopbackQuoteServer server;
    return server;
}

// The connections the server saw for the requests from `first` on (this copies every request
// recorded: call it after the timed loop).
size_t ConnectionsSince(size_t first) {
    std::set<std::string> ports;
    const auto requests = Server().Requests();
    for (size_t i = first; i < requests.size(); ++i)
        ports.insert(requests[i].headers.find("REMOTE_PORT")->second);
    return ports.size();
}

// A store of 60 warrants over a list file in a temporary folder, and its grid.
class SixtyWarrants {
public:
    SixtyWarrants() : store(dir.filePath(QStringLiteral("QZ_Info.XML"))) {
        store.LoadAll();
        for (int i = 0; i < Warrants; ++i) {
            TStockInfo &record = store.Stocks[i];
            record = store.Stocks[i % 15];
            record.QZCode = QStringLiteral("%1").arg(580000 + i);
            record.GPCode = QStringLiteral("%1").arg(i, 6, 10, QChar(u'0'));
        }
        store.Count = Warrants;
        store.SaveAllStocks();
        grid.SetColCount(16);
        grid.SetRowCount(Warrants + 1);
    }
    QString AnswerFile() const { return dir.filePath(QStringLiteral("cache/kemo.htm")); }

    QTemporaryDir dir;
    TLocalSetInfo store;
    TGridModel grid;
};

// The floor: 120 GETs of the quote URL, one after the other, over the manager's kept-alive
// connection.
void RoundTrips(QNetworkAccessManager &network) {
    const QUrl url(Server().Address() +
                   QStringLiteral("/download/javasoft.beans?SYMBOLS=580000.ss&&format=a"));
    for (int i = 0; i < Requests; ++i) {
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
        // As the quote client asks; otherwise the server would compress each answer.
        request.setRawHeader("Accept-Encoding", "identity");
        const std::unique_ptr<QNetworkReply> reply(network.get(request));
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        benchmark::DoNotOptimize(reply->readAll());
    }
}

void SavePrices(SixtyWarrants &warrants) {
    for (int i = 0; i < Warrants; ++i)
        warrants.store.SavePrices(i);
}

void FloorRoundTrips(benchmark::State &state) {
    QNetworkAccessManager network;
    size_t first = 0;
    for (auto _ : state) {
        first = Server().RequestCount();
        RoundTrips(network);
    }
    state.counters["connections"] = double(ConnectionsSince(first));
}

// The requests of the refresh alone: 120 FetchQuote calls, each answer written to the answer
// file and read back; no store, no grid.
void FetchQuotes(benchmark::State &state) {
    QTemporaryDir dir;
    TQuoteClient client(Server().Address(), dir.filePath(QStringLiteral("kemo.htm")));
    for (auto _ : state)
        for (int i = 0; i < Requests; ++i)
            benchmark::DoNotOptimize(
                FetchToEnd(client, QStringLiteral("580000.ss"), QStringLiteral("a")));
}

// The store's share: the 60 atomic list-file rewrites of the prices, one per warrant.
void ListFileWrites(benchmark::State &state) {
    SixtyWarrants warrants;
    for (auto _ : state)
        SavePrices(warrants);
}

// Each iteration runs the floor and then the refresh; the counter ratio is the refresh's time
// over the floor's.
void QuoteRefresh(benchmark::State &state) {
    SixtyWarrants warrants;
    QNetworkAccessManager network;
    // 60 requests under way at once: the default for a quote server on this machine.
    TQuoteRefresh refresh(warrants.store, warrants.grid, Server().Address(), warrants.AnswerFile(), {}, 60);
    const size_t first = Server().RequestCount();
    MeasureAgainstFloor(state, [&network] { RoundTrips(network); },
                        [&refresh] { RefreshToEnd(refresh); });
    state.counters["requests"] = refresh.RequestCount();
    state.counters["failures"] = refresh.FailureCount();
    // The floor's connection and the refresh's.
    state.counters["connections"] = double(ConnectionsSince(first));
}

// The time per benchmark is --benchmark_min_time's (scripts/bench.sh sets it), in real time: the
// work waits for the server and the disk and uses little CPU.
BENCHMARK(FloorRoundTrips)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FetchQuotes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ListFileWrites)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(QuoteRefresh)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SetStoreMessageHandler([](const QString &message) {
        std::fprintf(stderr, "%s\n", message.toUtf8().constData());
    });
    Server().AnswerAlways("1.234\n");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
