// SPDX-License-Identifier: GPL-3.0-or-later
// The gateway under hostile load: 2,000 slow clients, each sending a request line and then one
// header byte every 3 s (and connecting again, at its next byte, once the gateway closed it),
// beside one normal client asking a price every 100 ms on a new connection, for 15 s, against
// the real gateway executable at its default limits. Counters: slowest_s, the normal client's
// slowest answer (goal under 1 s), peak_mib, the gateway's peak resident memory (goal under
// 200 MB), answers and failures of the normal client, and attack_connections, the slow clients'
// connections opened in all.
// Run: build/bin/bench_gateway_hostile

#include "FakeUpstreams.h"
#include "GatewayProcess.h"


#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr int SlowClients = 2000;
constexpr auto Duration = 15s;
constexpr auto ByteEvery = 3s;
constexpr auto AskEvery = 100ms;
// Long beyond any wait measured, so that the slowest answer is measured rather than cut short.
constexpr auto ClientTimeout = 30s;

// The slow clients and this program's own ends need more descriptors than the usual 1024.
void RaiseDescriptorLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// A non-blocking connection to 127.0.0.1:Port that has sent a request line, or -1.
int OpenSlowConnection(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(quint16(port));
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    const std::string line = "GET /download/javasoft.beans?SYMBOLS=600000.ss&&format=a HTTP/1.1\r\nX-Slow: ";
    ::send(fd, line.data(), line.size(), MSG_NOSIGNAL);
    return fd;
}

// Whether the gateway has closed Fd or answered it (then to be closed): anything to read.
bool Ended(int fd) {
    char chunk[512];
    const ssize_t received = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
    return received >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
}

// The peak resident memory of process Pid, in MiB (/proc's VmHWM).
double PeakMiB(qint64 pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    double kib = 0;
    while (status >> key) {
        if (key == "VmHWM:" && status >> kib)
            return kib / 1024;
        status.ignore(1 << 10, '\n');
    }
    return 0;
}

void SlowClientsBesideANormalOne(benchmark::State &state) {
    RaiseDescriptorLimit();
    LoopbackQuoteServer upstream;
    upstream.SetHandler(TencentForEverySymbol());
    QProcess gateway;
    const QString address = StartGateway(gateway, {QStringLiteral("--sources"), QStringLiteral("tencent"),
                                                   QStringLiteral("--tencent-url"), upstream.Address()});
    const int port = address.section(u':', -1).toInt();
    long answers = 0;
    long failures = 0;
    double slowest = 0;
    std::atomic<long> attackConnections = 0;
    for (auto _ : state) {
        const auto end = std::chrono::steady_clock::now() + Duration;
        std::thread attack([&] {
            std::vector<int> slow(SlowClients, -1);
            auto nextByte = std::chrono::steady_clock::now();
            while (std::chrono::steady_clock::now() < end) {
                const bool byteDue = std::chrono::steady_clock::now() >= nextByte;
                for (int &fd : slow) {
                    if (fd >= 0 && Ended(fd)) {
                        ::close(fd);
                        fd = -1;
                    }
                    if (!byteDue)
                        continue;
                    if (fd < 0) {
                        fd = OpenSlowConnection(port);
                        attackConnections += fd >= 0;
                    } else {
                        ::send(fd, "x", 1, MSG_NOSIGNAL);
                    }
                }
                if (byteDue)
                    nextByte += ByteEvery;
                std::this_thread::sleep_for(100ms);
            }
            for (const int fd : slow)
                if (fd >= 0)
                    ::close(fd);
        });
        // The attack's first round of connections is under way before the normal client starts.
        std::this_thread::sleep_for(1s);
        for (auto next = std::chrono::steady_clock::now(); next < end; next += AskEvery) {
            std::this_thread::sleep_until(next);
            httplib::Client client("127.0.0.1", port);
            client.set_connection_timeout(ClientTimeout);
            client.set_read_timeout(ClientTimeout);
            const auto start = std::chrono::steady_clock::now();
            const httplib::Result result = client.Get("/download/javasoft.beans?SYMBOLS=580000.ss&&format=a");
            slowest = std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            result && result->status == 200 ? ++answers : ++failures;
        }
        attack.join();
    }
    state.counters["peak_mib"] = PeakMiB(gateway.processId());
    StopGateway(gateway);
    state.counters["slowest_s"] = slowest;
    state.counters["answers"] = double(answers);
    state.counters["failures"] = double(failures);
    state.counters["attack_connections"] = double(attackConnections.load());
}

// One run of 15 s is the measurement.
BENCHMARK(SlowClientsBesideANormalOne)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1)->Repetitions(1);

} // namespace
