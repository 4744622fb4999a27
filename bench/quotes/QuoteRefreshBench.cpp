// The quote refresh of 60 warrants (120 requests, 60 list-file writes, 120 answer-file writes)
// against a loopback quote server, beside its floor: 120 bare HTTP round trips to the same server
// over one kept-alive connection. The ratio to the floor is measured with the floor and the
// refresh run in turn within each iteration, so that a change in the machine's load meets both,
// and printed as the median of the iterations after the usual Google Benchmark table. It is also
// given to the floor plus the store's 60 list-file rewrites, which shows what the refresh adds
// of its own.
// Run: build/bin/bench_quotes

#include "GridModel.h"
#include "LoopbackQuoteServer.h"
#include "QuoteClient.h"
#include "QuoteRefresh.h"
#include "uXMLControl.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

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

double Seconds(const QElapsedTimer &timer) { return double(timer.nsecsElapsed()) / 1e9; }

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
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
                client.FetchQuote(QStringLiteral("580000.ss"), QStringLiteral("a")));
}

// The store's share: the 60 atomic list-file rewrites of the prices, one per warrant.
void ListFileWrites(benchmark::State &state) {
    SixtyWarrants warrants;
    for (auto _ : state)
        SavePrices(warrants);
}

// Each iteration runs the floor, the floor's list-file writes and the refresh in turn; the time
// reported is the refresh's.
struct Ratios {
    double toFloor = 0;
    double toFloorWithWrites = 0;
};
Ratios measured;

void QuoteRefresh(benchmark::State &state) {
    SixtyWarrants warrants;
    QNetworkAccessManager network;
    TQuoteRefresh refresh(warrants.store, warrants.grid, Server().Address(), warrants.AnswerFile());
    std::vector<double> toFloor;
    std::vector<double> toFloorWithWrites;
    size_t first = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        RoundTrips(network);
        const double floor = Seconds(timer);
        timer.restart();
        SavePrices(warrants);
        const double writes = Seconds(timer);
        first = Server().RequestCount();
        timer.restart();
        refresh.RefreshRealPrices();
        const double seconds = Seconds(timer);
        state.SetIterationTime(seconds);
        toFloor.push_back(seconds / floor);
        toFloorWithWrites.push_back(seconds / (floor + writes));
    }
    measured = {Median(toFloor), Median(toFloorWithWrites)};
    state.counters["requests"] = refresh.RequestCount();
    state.counters["failures"] = refresh.FailureCount();
    state.counters["connections"] = double(ConnectionsSince(first));
    state.counters["ratio"] = measured.toFloor;
}

BENCHMARK(FloorRoundTrips)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(FetchQuotes)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(ListFileWrites)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(QuoteRefresh)->Unit(benchmark::kMillisecond)->MinTime(4)->UseManualTime();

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
    if (measured.toFloor > 0) {
        std::printf("\nQuote refresh of 60 warrants (120 requests), median of the iterations:\n");
        std::printf("%6.2fx  120 bare round trips over one kept-alive connection   goal 1.5x: %s\n",
                    measured.toFloor, measured.toFloor <= 1.5 ? "met" : "MISSED");
        std::printf("%6.2fx  the same plus the store's 60 list-file rewrites\n",
                    measured.toFloorWithWrites);
    }
    benchmark::Shutdown();
    return 0;
}
