// The quote refresh of 60 warrants (120 requests, 60 list-file writes, 120 answer-file writes)
// against a loopback quote server, beside its floor: 120 bare HTTP round trips to the same server
// over one kept-alive connection. Prints the refresh's time as a ratio to the floor after the
// usual Google Benchmark table, and also to the floor plus the store's 60 list-file rewrites,
// which show what the refresh adds of its own.
// Run: build/bin/bench_quotes

#include "GridModel.h"
#include "LoopbackQuoteServer.h"
#include "QuoteRefresh.h"
#include "uXMLControl.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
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

// The connections the server saw for the requests from `first` on.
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

// 120 GETs of the quote URL, one after the other, over the manager's kept-alive connection.
void RoundTrips(QNetworkAccessManager &network) {
    const QUrl url(Server().Address() +
                   QStringLiteral("/download/javasoft.beans?SYMBOLS=580000.ss&&format=a"));
    for (int i = 0; i < Requests; ++i) {
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
        const std::unique_ptr<QNetworkReply> reply(network.get(request));
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        benchmark::DoNotOptimize(reply->readAll());
    }
}

// The floor: 120 bare HTTP round trips.
void FloorRoundTrips(benchmark::State &state) {
    Server().AnswerAlways("1.234\n");
    QNetworkAccessManager network;
    size_t first = 0;
    for (auto _ : state) {
        first = Server().Requests().size();
        RoundTrips(network);
    }
    state.counters["requests"] = Requests;
    state.counters["connections"] = double(ConnectionsSince(first));
}

// The floor and the store's share of the refresh: 120 round trips and the 60 atomic list-file
// rewrites of the prices (one per warrant).
void FloorWithListWrites(benchmark::State &state) {
    Server().AnswerAlways("1.234\n");
    SixtyWarrants warrants;
    QNetworkAccessManager network;
    for (auto _ : state) {
        RoundTrips(network);
        for (int i = 0; i < Warrants; ++i)
            warrants.store.SavePrices(i);
    }
}

void QuoteRefresh(benchmark::State &state) {
    Server().AnswerAlways("1.234\n");
    SixtyWarrants warrants;
    TQuoteRefresh refresh(warrants.store, warrants.grid, Server().Address(), warrants.AnswerFile());
    size_t first = 0;
    for (auto _ : state) {
        first = Server().Requests().size();
        refresh.RefreshRealPrices();
    }
    state.counters["requests"] = refresh.RequestCount();
    state.counters["failures"] = refresh.FailureCount();
    state.counters["connections"] = double(ConnectionsSince(first));
}

BENCHMARK(FloorRoundTrips)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(FloorWithListWrites)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(QuoteRefresh)->Unit(benchmark::kMillisecond)->MinTime(2);

// Keeps each benchmark's time per iteration besides printing the usual table.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration)
                m_seconds[run.benchmark_name().substr(0, run.benchmark_name().find('/'))] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }

    // goal 0: no goal, the ratio is for information.
    void PrintRatio(const std::string &name, const std::string &floor, double goal) const {
        const auto time = m_seconds.find(name);
        const auto floorTime = m_seconds.find(floor);
        if (time == m_seconds.end() || floorTime == m_seconds.end())
            return;
        const double ratio = time->second / floorTime->second;
        std::printf("%-14s %6.2fx %-20s", name.c_str(), ratio, floor.c_str());
        if (goal > 0)
            std::printf(" goal %.1fx: %s", goal, ratio <= goal ? "met" : "MISSED");
        std::printf("\n");
    }

private:
    std::map<std::string, double> m_seconds;
};

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SetStoreMessageHandler([](const QString &message) {
        std::fprintf(stderr, "%s\n", message.toUtf8().constData());
    });
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatio to the floor at 60 warrants (120 requests):\n");
    reporter.PrintRatio("QuoteRefresh", "FloorRoundTrips", 1.5);
    reporter.PrintRatio("QuoteRefresh", "FloorWithListWrites", 0);
    benchmark::Shutdown();
    return 0;
}
