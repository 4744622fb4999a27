// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeUpstreams.h"
#include "quoted/server/GatewayServer.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTcpServer>
#include <QTimer>

#include <chrono>
#include <future>
#include <string>
#include <thread>

using namespace std::chrono_literals;

namespace {

struct FormRow {
    const char *name;
    std::string target;
    int status;
    std::string body;
    bool upstreamAsked;
};

class GatewayServerTest : public ::testing::TestWithParam<FormRow> {};

// Only the window's request form reaches the gateway, and only with a symbol of its form: the
// gateway is no proxy for anything else.
TEST_P(GatewayServerTest, shouldServeOnlyTheWindowsRequestForm) {
    LoopbackQuoteServer tencent;
    tencent.SetHandler(TencentForEverySymbol());
    TQuoteGateway::TOptions options;
    options.Sources = {MakeUpstreamSource(QStringLiteral("tencent"), tencent.Address())};
    TQuoteGateway gateway(std::move(options));
    TOptionLookup optionLookup(gateway, {});
    TGatewayServer server(gateway, optionLookup, 5s);
    QTcpServer probe; // a free port
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const int port = probe.serverPort();
    probe.close();
    ASSERT_TRUE(server.Start(QStringLiteral("127.0.0.1"), port));

    // The client waits in a thread of its own while the gateway's event loop runs here.
    int status = 0;
    std::string body;
    QEventLoop loop;
    std::thread client([&] {
        httplib::Client http("127.0.0.1", port);
        if (const httplib::Result result = http.Get(GetParam().target.c_str())) {
            status = result->status;
            body = result->body;
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    QTimer::singleShot(10s, &loop, &QEventLoop::quit);
    loop.exec();
    client.join();

    EXPECT_EQ(status, GetParam().status);
    if (!GetParam().body.empty()) {
        EXPECT_EQ(body, GetParam().body);
    }
    EXPECT_EQ(tencent.RequestCount(), GetParam().upstreamAsked ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, GatewayServerTest,
    ::testing::Values(
        FormRow{"WindowsForm", "/download/javasoft.beans?SYMBOLS=580000.ss&&format=a", 200, "5.8\r\n", true},
        FormRow{"Shenzhen", "/download/javasoft.beans?SYMBOLS=000858.sz&&format=a", 200, "0.00858\r\n", true},
        FormRow{"PreviousClose", "/download/javasoft.beans?SYMBOLS=580000.ss&&format=p", 200, "5.8\r\n", true},
        FormRow{"OtherPath", "/q=sh600019", 404, "", false},
        FormRow{"OtherFormat", "/download/javasoft.beans?SYMBOLS=580000.ss&&format=b", 400, "", false},
        FormRow{"NoSuffix", "/download/javasoft.beans?SYMBOLS=580000&&format=a", 400, "", false},
        FormRow{"ListOfSymbols", "/download/javasoft.beans?SYMBOLS=sh600019,sz000002.ss&&format=a", 400, "", false},
        FormRow{"EncodedSlash", "/download/javasoft.beans?SYMBOLS=..%2Fx.ss&&format=a", 400, "", false},
        FormRow{"TwoSymbols", "/download/javasoft.beans?SYMBOLS=580000.ss&SYMBOLS=580001.ss&&format=a", 400, "",
                false}),
    [](const auto &info) { return std::string(info.param.name); });

// A kept-alive connection waits for its next request until the keep-alive timeout; the server
// ends at once all the same, long before it (the program that started the gateway waits for it).
TEST(GatewayServerStopTest, shouldEndAtOnceWhileAClientKeepsItsConnectionAlive) {
    LoopbackQuoteServer tencent;
    tencent.SetHandler(TencentForEverySymbol());
    TQuoteGateway::TOptions options;
    options.Sources = {MakeUpstreamSource(QStringLiteral("tencent"), tencent.Address())};
    TQuoteGateway gateway(std::move(options));
    TOptionLookup optionLookup(gateway, {});
    TGatewayLimits limits;
    limits.KeepAlive = 60s;
    TGatewayServer server(gateway, optionLookup, 5s, limits);
    QTcpServer probe; // a free port
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const int port = probe.serverPort();
    probe.close();
    ASSERT_TRUE(server.Start(QStringLiteral("127.0.0.1"), port));
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    int status = 0;
    QEventLoop loop;
    std::thread asking([&] {
        if (const httplib::Result result = client.Get("/download/javasoft.beans?SYMBOLS=580000.ss&&format=a"))
            status = result->status;
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    QTimer::singleShot(10s, &loop, &QEventLoop::quit);
    loop.exec();
    asking.join();
    ASSERT_EQ(status, 200);
    ASSERT_TRUE(client.is_socket_open());

    std::future<void> stopped = std::async(std::launch::async, [&server] { server.Stop(); });

    EXPECT_EQ(stopped.wait_for(10s), std::future_status::ready);
}

} // namespace
