// SPDX-License-Identifier: GPL-3.0-or-later
// OptionBoardRefresh: a whole refresh of the option board window, from "刷新" to the repainted
// window, of a 200-contract chain (the months already known), against a loopback gateway that
// answers each request after 50 ms; the floor is one bare 50 ms round trip of the same request.
// Runs on the offscreen platform unless QT_QPA_PLATFORM names another.
// Run: build/bin/bench_board

#include "BoardChainAnswer.h"
#include "LoopbackQuoteServer.h"
#include "MeasureAgainstFloor.h"
#include "app/OptionBoardWindow.h"

#include <QApplication>
#include <QJsonDocument>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace {

void OptionBoardRefresh(benchmark::State &state) {
    const std::string chain = QJsonDocument(BoardChainAnswer()).toJson(QJsonDocument::Compact).toStdString();
    LoopbackQuoteServer server;
    server.SetHandler([&chain](const httplib::Request &request, httplib::Response &response) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (request.path == "/option/months")
            response.set_content(R"({"underlying": "510050", "months": [{"month": "2703", "expiry": "2027-03-24"}]})",
                                 "application/json");
        else
            response.set_content(chain, "application/json");
    });
    TOptionBoardWindow board(server.Address(), {[] { return false; }, [] {}, [] { return 0; }, [] { return 0.015; }},
                             QStringLiteral("510050"), QStringLiteral("2703"));
    board.SetClock([] { return QDateTime(QDate(2027, 3, 1), QTime(2, 0), Qt::UTC); });
    board.show();
    QSignalSpy refreshed(&board, &TOptionBoardWindow::Refreshed);
    if (!refreshed.wait(10000)) {
        state.SkipWithError("the board's first refresh did not end");
        return;
    }
    auto *button = board.findChild<QPushButton *>(QStringLiteral("btnRefresh"));
    // The floor: the same request on a kept-alive connection, its answer read whole.
    httplib::Client client(server.Address().toStdString());
    client.set_keep_alive(true);
    MeasureAgainstFloor(
        state,
        [&] { benchmark::DoNotOptimize(client.Get("/option/chain?underlying=510050&month=2703")); },
        [&] {
            refreshed.clear();
            button->click();
            refreshed.wait(10000);
            board.repaint();
        });
}
BENCHMARK(OptionBoardRefresh)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Its own settings folder: the board reads and keeps its columns there.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
