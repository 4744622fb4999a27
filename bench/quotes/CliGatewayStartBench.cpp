// SPDX-License-Identifier: GPL-3.0-or-later
// velmora-cli's whole run with a refresh of 60 warrants that starts the bundled gateway (nothing
// listens at the default quote server; the gateway ends with the run), beside its floor: the same
// run against a gateway already listening. Both gateways ask a fake Tencent on loopback that
// answers at once; every run asks codes never asked before. Counters as MeasureAgainstFloor's
// (the goal is a ratio of 1.3) and failures: runs whose refresh did not get every price.
// Run: build/bin/bench_cli_gateway (port 8765 must be free)

#include "FakeUpstreams.h"
#include "GatewayProcess.h"
#include "GatewayProcesses.h"
#include "MeasureAgainstFloor.h"
#include "SixtyWarrantList.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr quint16 DefaultQuotePort = 8765;

// A folder holding the settings, the list file and the cache of the runs.
class CliFolders {
public:
    explicit CliFolders(const QString &upstream) {
        QDir().mkpath(m_dir.filePath(QStringLiteral("config/velmora")));
        QFile settings(m_dir.filePath(QStringLiteral("config/velmora/velmora.ini")));
        settings.open(QIODevice::WriteOnly);
        settings.write(QStringLiteral("[Gateway]\nSources=tencent\nTencentUrl=%1\n").arg(upstream).toUtf8());
        settings.close();
        FillListToSixty(ListFile());
        m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        m_environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_dir.filePath(QStringLiteral("cache")));
        m_environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
    }

    QString ListFile() const { return m_dir.filePath(QStringLiteral("list.xml")); }
    const QProcessEnvironment &Environment() const { return m_environment; }

    // Codes never asked before, so that no gateway answers from its memory.
    void NewCodes() {
        TLocalSetInfo store(ListFile());
        store.LoadAll();
        for (int i = 0; i < store.Count; ++i) {
            store.Stocks[i].QZCode = QStringLiteral("%1").arg(m_serial * 1000 + i);
            store.Stocks[i].GPCode = QStringLiteral("%1").arg(m_serial * 1000 + 500 + i);
        }
        store.SaveAllStocks();
        ++m_serial;
    }

private:
    QTemporaryDir m_dir;
    QProcessEnvironment m_environment = QProcessEnvironment::systemEnvironment();
    int m_serial = 100;
};

// One run of velmora-cli grid --refresh with Arguments after it, new codes first; its time in
// seconds. Counts a run whose refresh did not get every price.
double CliRun(CliFolders &folders, const QStringList &arguments, int &failures) {
    folders.NewCodes();
    QProcess cli;
    cli.setProcessEnvironment(folders.Environment());
    cli.setProgram(QStringLiteral(VELMORA_CLI));
    cli.setArguments(QStringList{QStringLiteral("grid"), QStringLiteral("--refresh"), QStringLiteral("--file"),
                                 folders.ListFile()} +
                     arguments);
    cli.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer elapsed;
    elapsed.start();
    cli.start();
    cli.waitForFinished(60000);
    const double seconds = double(elapsed.nsecsElapsed()) * 1e-9;
    if (!QString::fromUtf8(cli.readAllStandardError()).contains(QStringLiteral("全部成功")))
        ++failures;
    return seconds;
}

void CliRefreshStartingTheGateway(benchmark::State &state) {
    if (LoopbackPortListens(DefaultQuotePort)) {
        state.SkipWithError("something listens at 127.0.0.1:8765: the gateway would not be started");
        return;
    }
    LoopbackQuoteServer upstream;
    upstream.SetHandler(TencentForEverySymbol());
    CliFolders folders(upstream.Address());
    QProcess listening;
    listening.setProcessEnvironment(folders.Environment());
    const QString address = StartGateway(listening, {});
    int failures = 0;
    MeasureAgainstFloor(
        state, [&] { return CliRun(folders, {QStringLiteral("--quote-server"), address}, failures); },
        [&] { return CliRun(folders, {}, failures); });
    StopGateway(listening);
    state.counters["failures"] = failures;
}

BENCHMARK(CliRefreshStartingTheGateway)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
