// SPDX-License-Identifier: GPL-3.0-or-later
// A refresh of 60 warrants (120 symbols) through the bundled gateway, velmora-quoted, whose
// upstream service (a fake Tencent on loopback) answers each request after 50 ms, beside its
// floor: one bare request to that upstream, 50 ms and a little (counter ratio; the goal is 2
// such round trips). Its counterpart, OneAtATimeRefresh, is the refresh with one request under
// way at a time straight against a quote server answering after 50 ms: 120 times the delay.
// Run: build/bin/bench_gateway

#include "FakeUpstreams.h"
#include "GatewayProcess.h"
#include "grid/GridModel.h"
#include "MeasureAgainstFloor.h"
#include "quotes/QuoteRefresh.h"
#include "RefreshToEnd.h"
#include "quotes/QuoteSettings.h"
#include "store/uXMLControl.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

using namespace std::chrono_literals;

constexpr int Warrants = MaxStocks;
constexpr auto UpstreamDelay = 50ms;

// Answers the gateway's Tencent requests and the window's own request form, each after 50 ms.
LoopbackQuoteServer &Upstream() {
    static LoopbackQuoteServer server;
    return server;
}

// velmora-quoted, started once by GatewayAddress and ended by main.
QProcess &Gateway() {
    static QProcess gateway;
    return gateway;
}

// velmora-quoted on a free loopback port, asking only the fake Tencent; started once.
QString GatewayAddress() {
    static const QString address =
        StartGateway(Gateway(), {QStringLiteral("--sources"), QStringLiteral("tencent"),
                                 QStringLiteral("--tencent-url"), Upstream().Address()});
    return address;
}

// A store of 60 warrants over a list file in a temporary folder, and its grid.
class SixtyWarrants {
public:
    SixtyWarrants() : store(dir.filePath(QStringLiteral("QZ_Info.XML"))) {
        store.LoadAll();
        for (int i = 0; i < Warrants; ++i)
            store.Stocks[i] = store.Stocks[i % 15];
        store.Count = Warrants;
        store.SaveAllStocks();
        grid.SetColCount(16);
        grid.SetRowCount(Warrants + 1);
    }
    // Codes never asked before, so that the gateway's two seconds of memory never answer: the
    // serial number goes on across repetitions, which all ask the same gateway.
    void NewCodes() {
        for (int i = 0; i < Warrants; ++i) {
            store.Stocks[i].QZCode = QStringLiteral("%1").arg(s_serial * 1000 + i);
            store.Stocks[i].GPCode = QStringLiteral("%1").arg(s_serial * 1000 + 500 + i);
        }
        ++s_serial;
    }
    QString AnswerFile() const { return dir.filePath(QStringLiteral("cache/kemo.htm")); }

    QTemporaryDir dir;
    TLocalSetInfo store;
    TGridModel grid;

private:
    static inline int s_serial = 100;
};

// The floor: one request straight to the upstream, which answers after 50 ms.
void UpstreamRoundTrip(QNetworkAccessManager &network) {
    QNetworkRequest request(QUrl(Upstream().Address() + QStringLiteral("/q=sh600019")));
    request.setRawHeader("Accept-Encoding", "identity");
    const std::unique_ptr<QNetworkReply> reply(network.get(request));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    benchmark::DoNotOptimize(reply->readAll());
}

void GatewayRefresh(benchmark::State &state) {
    SixtyWarrants warrants;
    QNetworkAccessManager network;
    // Requests under way at once: the default for a quote server on this machine.
    TQuoteRefresh refresh(warrants.store, warrants.grid, GatewayAddress(), warrants.AnswerFile(), {},
                          MaxQuoteConnections);
    GatewayAddress(); // started before the upstream's requests are counted
    const size_t upstreamBefore = Upstream().RequestCount();
    MeasureAgainstFloor(state, [&network] { UpstreamRoundTrip(network); },
                        [&] {
                            warrants.NewCodes();
                            RefreshToEnd(refresh);
                        });
    state.counters["failures"] = refresh.FailureCount();
    // How the gateway gathered the refresh's 120 symbols: upstream requests per refresh, the
    // floor's own one left out.
    const double iterations = double(state.iterations());
    state.counters["upstream_requests"] =
        iterations > 0 ? double(Upstream().RequestCount() - upstreamBefore) / iterations - 1 : 0;
}

void OneAtATimeRefresh(benchmark::State &state) {
    SixtyWarrants warrants;
    TQuoteRefresh refresh(warrants.store, warrants.grid, Upstream().Address(), warrants.AnswerFile(), {}, 1);
    for (auto _ : state)
        RefreshToEnd(refresh);
    state.counters["failures"] = refresh.FailureCount();
}

BENCHMARK(GatewayRefresh)->Unit(benchmark::kMillisecond)->UseManualTime();
// About 6 s a run: once is enough to show the counterpart.
BENCHMARK(OneAtATimeRefresh)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(1);

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SetStoreMessageHandler([](const QString &message) {
        std::fprintf(stderr, "%s\n", message.toUtf8().constData());
    });
    Upstream().SetHandler([](const httplib::Request &request, httplib::Response &response) {
        Upstream().WaitForRelease(UpstreamDelay);
        if (request.path == "/download/javasoft.beans")
            response.set_content("1.234\n", "text/plain");
        else
            TencentForEverySymbol()(request, response);
    });
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    StopGateway(Gateway());
    return 0;
}
