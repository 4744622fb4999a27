// SPDX-License-Identifier: GPL-3.0-or-later
// The Hong Kong exchange's warrant list is read on a worker thread: while a hostile list (1 MiB
// of tabs and new lines) is being read, a price asked of the gateway is answered all the same.

#include "FakeUpstreams.h"
#include "quoted/hongkong/HkexWarrantList.h"
#include "quoted/server/QuoteGateway.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>

#include <chrono>
#include <future>
#include <optional>

using namespace std::chrono_literals;

namespace {

// Runs the event loop until Done holds, or 20 s pass (a generous deadline, never a measurement).
template <typename Condition>
bool ProcessEventsUntil(Condition done) {
    const QDeadlineTimer deadline(20s);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

TEST(HkexListWorkerTest, shouldAnswerAPriceWhileAHostileListIsRead) {
    LoopbackQuoteServer tencent;
    tencent.SetHandler(TencentForEverySymbol());
    LoopbackQuoteServer hkex;
    std::string hostile = "\xFF\xFE"; // UTF-16 with its byte-order mark, then nothing but blanks
    // 1 MiB: big enough to take the list's reader a while, small enough to be read in the
    // deadline under the sanitizers too.
    for (int i = 0; i < 512 * 1024; ++i)
        hostile += i % 2 ? std::string("\n\0", 2) : std::string("\t\0", 2);
    hkex.AnswerAlways(hostile);
    TQuoteGateway::TOptions options;
    options.Sources = {MakeUpstreamSource(QStringLiteral("tencent"), tencent.Address())};
    TQuoteGateway gateway(std::move(options));

    // The list's reader holds until the price is in, so that the price is asked while it reads.
    std::promise<void> reading;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    QTemporaryDir cache;
    ASSERT_TRUE(cache.isValid());
    THkexWarrantList::TOptions listOptions;
    listOptions.BaseUrl = hkex.Address();
    listOptions.Folder = cache.path();
    listOptions.Log = [](const QString &) {};
    listOptions.Read = [&reading, released](const QByteArray &bytes) {
        reading.set_value();
        released.wait_for(30s);
        return ReadHkexWarrantFile(bytes);
    };
    THkexWarrantList list(std::move(listOptions));
    std::optional<THkexWarrantList::TFound> found;
    list.Find(QStringLiteral("12345"), [&found](const THkexWarrantList::TFound &result) { found = result; });
    std::future<void> started = reading.get_future();
    ASSERT_TRUE(ProcessEventsUntil([&] { return started.wait_for(0s) == std::future_status::ready; }));

    std::optional<TGatewayAnswer> price;
    gateway.Lookup(*ParseGatewaySymbol(QStringLiteral("580000.ss")),
                   [&price](const TGatewayAnswer &answer) { price = answer; });
    const bool priced = ProcessEventsUntil([&] { return price.has_value(); });
    release.set_value();

    ASSERT_TRUE(priced);
    EXPECT_EQ(price->Status, 200);
    EXPECT_EQ(price->Body, "5.8\r\n");
    EXPECT_FALSE(found.has_value()); // still waiting for the list
    ASSERT_TRUE(ProcessEventsUntil([&] { return found.has_value(); }));
    EXPECT_EQ(found->Status, 502); // a list without a header is none
}

} // namespace
