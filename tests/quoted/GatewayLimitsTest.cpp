// SPDX-License-Identifier: GPL-3.0-or-later
// The gateway's listening side against hostile clients, with short limits: each request beyond
// a limit is answered with its error, none costs memory beyond the limit, a header the gateway
// does not serve (Range) changes nothing, and requests sent without waiting are each answered.

#include "FakeUpstreams.h"
#include "PeakMemory.h"
#include "RawHttpClient.h"
#include "quoted/server/GatewayServer.h"

#include <gtest/gtest.h>

#include <QTcpServer>

#include <cerrno>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

const std::string PriceLine = "GET /download/javasoft.beans?SYMBOLS=580000.ss&&format=a HTTP/1.1\r\n";

TGatewayLimits ShortLimits() {
    TGatewayLimits limits;
    limits.MaxHeaderBytes = 2048;
    limits.MaxHeaderLines = 10;
    limits.RequestTimeout = 2s; // a slow request waits this long; the others end well within it
    limits.KeepAlive = 60s;
    limits.MaxConnections = 3;
    return limits;
}

// The gateway's listening side on a free loopback port, asking a fake Tencent.
class LimitedGateway {
public:
    explicit LimitedGateway(const TGatewayLimits &limits = ShortLimits()) {
        m_tencent.SetHandler(TencentForEverySymbol());
        TQuoteGateway::TOptions options;
        options.Sources = {MakeUpstreamSource(QStringLiteral("tencent"), m_tencent.Address())};
        m_gateway = std::make_unique<TQuoteGateway>(std::move(options));
        m_options = std::make_unique<TOptionLookup>(*m_gateway, TOptionLookup::TOptions{});
        m_server = std::make_unique<TGatewayServer>(*m_gateway, *m_options, 5s, limits);
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        m_port = probe.serverPort();
        probe.close();
        m_started = m_server->Start(QStringLiteral("127.0.0.1"), m_port);
    }
    bool Started() const { return m_started; }
    int Port() const { return m_port; }

private:
    LoopbackQuoteServer m_tencent;
    std::unique_ptr<TQuoteGateway> m_gateway;
    std::unique_ptr<TOptionLookup> m_options;
    std::unique_ptr<TGatewayServer> m_server;
    int m_port = 0;
    bool m_started = false;
};

struct HostileRow {
    const char *name;
    std::string start;       // sent first
    std::string filler;      // then this, Repeats times: the bulk of an attack
    int repeats;
    std::string end;         // then this; the client then waits for the gateway to close
    std::vector<int> statuses;
    std::vector<std::string> bodies; // each answer's, when given
};

class GatewayLimitsTest : public ::testing::TestWithParam<HostileRow> {};

TEST_P(GatewayLimitsTest, shouldAnswerEachRequestWithinTheLimitsMemory) {
    LimitedGateway gateway;
    ASSERT_TRUE(gateway.Started());
    const HostileRow &row = GetParam();
    std::string received;

    PeakMemory peak;
    RunClient([&] {
        const int fd = ConnectToLoopback(gateway.Port());
        SendAll(fd, row.start);
        for (int i = 0; i < row.repeats; ++i)
            SendAll(fd, row.filler);
        SendAll(fd, row.end);
        received = ReceiveUntilClosed(fd);
        ::close(fd);
    });

    const std::vector<RawAnswer> answers = ReadAnswers(received);
    ASSERT_EQ(answers.size(), row.statuses.size()) << received;
    for (size_t i = 0; i < answers.size(); ++i) {
        EXPECT_EQ(answers[i].status, row.statuses[i]) << answers[i].body;
        if (i < row.bodies.size()) {
            EXPECT_EQ(answers[i].body, row.bodies[i]);
        }
        EXPECT_EQ(answers[i].head.find("Content-Range"), std::string::npos);
    }
    // 32 MB of hostile head cost the gateway nothing near its size: a few heads' bytes at most
    // (16 MiB leaves room for the sanitizers' quarantine of freed memory).
    EXPECT_LT(peak.GrowthKiB(), 16 * 1024);
}

const std::string Chunk(64 * 1024, 'a');

std::string HeaderLines(size_t bytes) {
    std::string lines;
    while (lines.size() + 6 <= bytes)
        lines += "X: 1\r\n";
    return lines;
}

// Ranges of bytes in one header of about 1.5 KB, within the head's limit.
std::string ManyRanges() {
    std::string ranges = "Range: bytes=0-0";
    for (int i = 2; ranges.size() < 1500; i += 2)
        ranges += ',' + std::to_string(i) + '-' + std::to_string(i);
    return ranges + "\r\n";
}

INSTANTIATE_TEST_SUITE_P(
    Requests, GatewayLimitsTest,
    ::testing::Values(
        HostileRow{"LongHeader", PriceLine + "X-Long: ", Chunk, 512, "\r\n\r\n", {431}, {}},
        HostileRow{"ManyHeaderLines", PriceLine, HeaderLines(Chunk.size()), 512, "\r\n", {431}, {}},
        HostileRow{"ElevenHeaderLines", PriceLine, "X: 1\r\n", 11, "\r\n", {431}, {}},
        HostileRow{"TenHeaderLines", PriceLine, "X: 1\r\n", 9, "Connection: close\r\n\r\n", {200}, {"5.8\r\n"}},
        HostileRow{"SlowRequest", PriceLine + "X-Slow: ", "", 0, "", {408}, {}},
        HostileRow{"RangeOfOneByte", PriceLine + "Range: bytes=0-0\r\nConnection: close\r\n\r\n", "", 0, "", {200},
                   {"5.8\r\n"}},
        HostileRow{"ManyRanges", PriceLine + ManyRanges() + "Connection: close\r\n\r\n", "", 0, "", {200}, {"5.8\r\n"}},
        HostileRow{"Pipelined",
                   PriceLine + "\r\n" + "GET /download/javasoft.beans?SYMBOLS=000858.sz&&format=a HTTP/1.1\r\n\r\n" +
                       "GET /download/javasoft.beans?SYMBOLS=580000.ss&&format=p HTTP/1.1\r\nConnection: close\r\n\r\n",
                   "", 0, "", {200, 200, 200}, {"5.8\r\n", "0.00858\r\n", "5.8\r\n"}},
        HostileRow{"PipelinedThenGarbage", PriceLine + "\r\n" + "garbage\r\n\r\n", "", 0, "", {200, 400}, {"5.8\r\n"}},
        HostileRow{"OtherMethod", "POST /download/javasoft.beans HTTP/1.1\r\n\r\n", "", 0, "", {405}, {}},
        HostileRow{"Body", PriceLine + "Content-Length: 5\r\n\r\nhello", "", 0, "", {413}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

// The connection the gateway is left with when a new client comes beyond MaxConnections (3)
// while three others hold theirs: the oldest is closed, and the new client is served.
struct CrowdRow {
    const char *name;
    std::string held;         // what each of the three sends first
    int heldAnswers;          // answers each reads before the new client comes
    int oldestFinalStatus;    // what the oldest then gets before it is closed (0: nothing)
};

class GatewayCrowdTest : public ::testing::TestWithParam<CrowdRow> {};

TEST_P(GatewayCrowdTest, shouldServeANewClientBeyondTheConnectionsInAll) {
    TGatewayLimits limits = ShortLimits();
    limits.RequestTimeout = 60s; // the slow heads are still being received when the new client comes
    LimitedGateway gateway(limits);
    ASSERT_TRUE(gateway.Started());
    const CrowdRow &row = GetParam();
    std::vector<RawAnswer> oldest;
    std::vector<RawAnswer> newcomer;
    bool othersOpen = true;
    RunClient([&] {
        std::vector<int> held;
        for (int i = 0; i < 3; ++i) {
            held.push_back(ConnectToLoopback(gateway.Port()));
            SendAll(held.back(), row.held);
            // Each answer read before the next connection: they grow older in this order.
            std::string answered;
            char chunk[4096];
            while (int(ReadAnswers(answered).size()) < row.heldAnswers) {
                const ssize_t now = ::recv(held.back(), chunk, sizeof chunk, 0);
                if (now <= 0)
                    break;
                answered.append(chunk, size_t(now));
            }
        }
        const int fd = ConnectToLoopback(gateway.Port());
        SendAll(fd, PriceLine + "Connection: close\r\n\r\n");
        newcomer = ReadAnswers(ReceiveUntilClosed(fd));
        ::close(fd);
        oldest = ReadAnswers(ReceiveUntilClosed(held[0]));
        for (size_t i = 1; i < held.size(); ++i) {
            char byte;
            othersOpen = othersOpen && ::recv(held[i], &byte, 1, MSG_DONTWAIT) < 0 && errno == EAGAIN;
        }
        for (const int each : held)
            ::close(each);
    });

    ASSERT_EQ(newcomer.size(), 1u);
    EXPECT_EQ(newcomer[0].status, 200);
    EXPECT_EQ(newcomer[0].body, "5.8\r\n");
    ASSERT_EQ(oldest.size(), row.oldestFinalStatus ? 1u : 0u);
    if (row.oldestFinalStatus) {
        EXPECT_EQ(oldest[0].status, row.oldestFinalStatus);
    }
    EXPECT_TRUE(othersOpen);
}

INSTANTIATE_TEST_SUITE_P(
    Connections, GatewayCrowdTest,
    ::testing::Values(CrowdRow{"IdleKeptAlive", PriceLine + "\r\n", 1, 0},
                      CrowdRow{"SlowHeads", PriceLine + "X-Slow: ", 0, 408}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
