// SPDX-License-Identifier: GPL-3.0-or-later
// Many clients at once: 200 clients, each on a kept-alive connection of its own, ask the gateway
// again as soon as they are answered, for 15 s, while its upstream (a fake Tencent on loopback)
// answers at once. Counters: slowest_s, the slowest answer any client waited for (the goal is
// under 1 s: no client waits for another's connection), answers, and failures (no answer or not
// 200).
// Run: build/bin/bench_gateway_load

#include "FakeUpstreams.h"
#include "GatewayProcess.h"


#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr int Clients = 200;
constexpr auto Duration = 15s;
// Long beyond any wait measured, so that the slowest answer is measured rather than cut short.
constexpr auto ClientTimeout = 60s;

void ManyKeptAliveClients(benchmark::State &state) {
    LoopbackQuoteServer upstream;
    upstream.SetHandler(TencentForEverySymbol());
    QProcess gateway;
    const QString address = StartGateway(gateway, {QStringLiteral("--sources"), QStringLiteral("tencent"),
                                                   QStringLiteral("--tencent-url"), upstream.Address()});
    const int port = address.section(u':', -1).toInt();
    std::atomic<long> answers = 0;
    std::atomic<long> failures = 0;
    std::atomic<double> slowest = 0;
    for (auto _ : state) {
        const auto end = std::chrono::steady_clock::now() + Duration;
        std::vector<std::thread> clients;
        for (int i = 0; i < Clients; ++i)
            clients.emplace_back([&, i] {
                httplib::Client client("127.0.0.1", port);
                client.set_keep_alive(true);
                client.set_read_timeout(ClientTimeout);
                const std::string target =
                    "/download/javasoft.beans?SYMBOLS=" + std::to_string(600000 + i) + ".ss&&format=a";
                double mine = 0;
                while (std::chrono::steady_clock::now() < end) {
                    const auto start = std::chrono::steady_clock::now();
                    const httplib::Result result = client.Get(target.c_str());
                    mine = std::max(mine, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
                    if (result && result->status == 200)
                        ++answers;
                    else
                        ++failures;
                }
                for (double seen = slowest; mine > seen && !slowest.compare_exchange_weak(seen, mine);) {
                }
            });
        for (std::thread &client : clients)
            client.join();
    }
    StopGateway(gateway);
    state.counters["slowest_s"] = slowest.load();
    state.counters["answers"] = double(answers.load());
    state.counters["failures"] = double(failures.load());
}

// One run of 15 s is the measurement.
BENCHMARK(ManyKeptAliveClients)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1)->Repetitions(1);

} // namespace
