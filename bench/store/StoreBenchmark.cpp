// The store at 60 warrants beside the floor of its work: reading and parsing the list file once
// (for LoadAll) and one atomic write of it (for the writes). Prints each operation's time as a
// ratio to its floor after the usual Google Benchmark table.

#include "uXMLControl.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdio>
#include <map>
#include <string>

namespace {

// A list file of 60 warrants with Chinese names, in a temporary folder.
class SixtyWarrants {
public:
    SixtyWarrants() : m_path(m_dir.filePath(QStringLiteral("QZ_Info.XML"))) {
        TLocalSetInfo store(m_path);
        store.LoadAll();
        while (store.Count < MaxStocks) {
            TStockInfo stock = store.Stocks[store.Count % 15];
            stock.QZCode = QStringLiteral("%1").arg(31000 + store.Count, 6, 10, QChar(u'0'));
            stock.QZName = QStringLiteral("五粮YGP%1").arg(store.Count);
            stock.CBJ = 1.25;
            stock.ZXQZJG = 0.987;
            stock.ZXGPJG = 12.34;
            store.AddStock(stock);
        }
    }
    const QString &Path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

const SixtyWarrants &File() {
    static const SixtyWarrants file;
    return file;
}

QByteArray FileBytes() {
    QFile file(File().Path());
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void FloorReadAndParse(benchmark::State &state) {
    for (auto _ : state) {
        QFile file(File().Path());
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        pugi::xml_document document;
        benchmark::DoNotOptimize(document.load_buffer(bytes.constData(), size_t(bytes.size())));
    }
}

void FloorAtomicWrite(benchmark::State &state) {
    const QByteArray bytes = FileBytes();
    for (auto _ : state) {
        QSaveFile file(File().Path());
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        benchmark::DoNotOptimize(file.commit());
    }
}

void LoadAll(benchmark::State &state) {
    TLocalSetInfo store(File().Path());
    for (auto _ : state)
        store.LoadAll();
    state.counters["warrants"] = store.Count;
}

void SaveAllStocks(benchmark::State &state) {
    TLocalSetInfo store(File().Path());
    store.LoadAll();
    for (auto _ : state)
        store.SaveAllStocks();
}

void SaveStock(benchmark::State &state) {
    TLocalSetInfo store(File().Path());
    store.LoadAll();
    for (auto _ : state)
        store.SaveStock(59);
}

void SetRiskFreeRate(benchmark::State &state) {
    TLocalSetInfo store(File().Path());
    for (auto _ : state)
        store.SetRiskFreeRate(0.018);
}

BENCHMARK(FloorReadAndParse);
BENCHMARK(LoadAll);
BENCHMARK(FloorAtomicWrite);
BENCHMARK(SaveAllStocks);
BENCHMARK(SaveStock);
BENCHMARK(SetRiskFreeRate);

// Keeps each benchmark's time per iteration besides printing the usual table.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With --benchmark_repetitions the fastest repetition counts: the one least disturbed
        // by other work on the machine.
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration)
                continue;
            const double nanoseconds = run.GetAdjustedRealTime() /
                                       benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
            const auto [it, inserted] = m_nanoseconds.emplace(run.run_name.function_name, nanoseconds);
            if (!inserted && nanoseconds < it->second)
                it->second = nanoseconds;
        }
    }

    void PrintRatio(const std::string &name, const std::string &floor, double goal) const {
        const auto time = m_nanoseconds.find(name);
        const auto floorTime = m_nanoseconds.find(floor);
        if (time == m_nanoseconds.end() || floorTime == m_nanoseconds.end())
            return;
        const double ratio = time->second / floorTime->second;
        std::printf("%-16s %6.2fx %-18s", name.c_str(), ratio, floor.c_str());
        if (goal > 0)
            std::printf(" goal %.0fx: %s", goal, ratio <= goal ? "met" : "MISSED");
        std::printf("\n");
    }

private:
    std::map<std::string, double> m_nanoseconds;
};

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SetStoreMessageHandler([](const QString &message) {
        std::fprintf(stderr, "%s\n", message.toUtf8().constData());
    });
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatio to the floor at 60 warrants:\n");
    reporter.PrintRatio("LoadAll", "FloorReadAndParse", 3);
    reporter.PrintRatio("SaveAllStocks", "FloorAtomicWrite", 3);
    reporter.PrintRatio("SaveStock", "FloorAtomicWrite", 0);
    reporter.PrintRatio("SetRiskFreeRate", "FloorAtomicWrite", 0);
    benchmark::Shutdown();
    return 0;
}
