// SPDX-License-Identifier: GPL-3.0-or-later
// The store at 60 warrants beside the floor of its work: reading and parsing the list file once
// (for LoadAll) and one atomic write of it (for the writes), run in turn with the operation.
// Every write is flushed to disk; TMPDIR=/dev/shm shows the store's own share without the disk.
// Run: build/bin/bench_store

#include "MeasureAgainstFloor.h"
#include "SixtyWarrantList.h"
#include "store/ListFileLock.h"
#include "store/uXMLControl.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>

namespace {

// A list file of 60 warrants with Chinese names, in a temporary folder.
class SixtyWarrants {
public:
    SixtyWarrants() : m_path(m_dir.filePath(QStringLiteral("QZ_Info.XML"))) {
        FillListToSixty(m_path);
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

void ReadAndParse() {
    QFile file(File().Path());
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    pugi::xml_document document;
    benchmark::DoNotOptimize(document.load_buffer(bytes.constData(), size_t(bytes.size())));
}

// As the store writes: the bytes, a checked flush, then the commit, which syncs the file to disk
// and renames it over the old one.
void AtomicWrite(const QByteArray &bytes) {
    QSaveFile file(File().Path());
    file.open(QIODevice::WriteOnly);
    if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit())
        std::abort();
}

// LoadAll runs once, at start-up, into records that hold no texts yet: each iteration empties
// them first (untimed), so that no load reuses the texts of the one before.
void LoadAll(benchmark::State &state) {
    TLocalSetInfo store(File().Path());
    MeasureAgainstFloor(state, ReadAndParse, [&store] {
        for (TStockInfo &stock : store.Stocks)
            stock = TStockInfo();
        QElapsedTimer timer;
        timer.start();
        store.LoadAll();
        return double(timer.nsecsElapsed()) / 1e9;
    });
    state.counters["warrants"] = store.Count;
}

// Each write benchmark writes the file's own bytes as its floor.
void SaveAllStocks(benchmark::State &state) {
    const QByteArray bytes = FileBytes();
    TLocalSetInfo store(File().Path());
    store.LoadAll();
    MeasureAgainstFloor(state, [&bytes] { AtomicWrite(bytes); }, [&store] { store.SaveAllStocks(); });
}

void SaveStock(benchmark::State &state) {
    const QByteArray bytes = FileBytes();
    TLocalSetInfo store(File().Path());
    store.LoadAll();
    MeasureAgainstFloor(state, [&bytes] { AtomicWrite(bytes); }, [&store] { store.SaveStock(59); });
}

void SetRiskFreeRate(benchmark::State &state) {
    const QByteArray bytes = FileBytes();
    TLocalSetInfo store(File().Path());
    MeasureAgainstFloor(state, [&bytes] { AtomicWrite(bytes); },
                        [&store] { store.SetRiskFreeRate(0.018); });
}

// The quote refresh's group commit of all 60 warrants' two prices, new ones each time (a file
// whose bytes would not change is not written again), beside one atomic write.
QList<TPriceWrite> EveryPrice(const TLocalSetInfo &store) {
    QList<TPriceWrite> writes;
    for (int i = 0; i < store.Count; ++i)
        writes.append({i, store.Stocks[i].QZCode, store.Stocks[i].GPCode});
    return writes;
}

void SaveNewPrices(TLocalSetInfo &store, const QList<TPriceWrite> &writes) {
    static int round = 0;
    ++round;
    for (int i = 0; i < store.Count; ++i) {
        store.Stocks[i].ZXQZJG = 1 + round % 2 * 0.25;
        store.Stocks[i].ZXGPJG = 4 + round % 2 * 0.5;
    }
    store.SavePrices(writes);
}

void SavePrices(benchmark::State &state) {
    const QByteArray bytes = FileBytes();
    TLocalSetInfo store(File().Path());
    store.LoadAll();
    const QList<TPriceWrite> writes = EveryPrice(store);
    MeasureAgainstFloor(state, [&bytes] { AtomicWrite(bytes); }, [&] { SaveNewPrices(store, writes); });
}

// What the list file's lock costs a refresh: taking and letting go of it (the work) beside the
// whole group commit that takes it once (the floor), so that the ratio is the lock's share of a
// refresh's write, 0.05 at most.
void ListFileLockInSavePrices(benchmark::State &state) {
    TLocalSetInfo store(File().Path());
    store.LoadAll();
    const QList<TPriceWrite> writes = EveryPrice(store);
    MeasureAgainstFloor(state, [&] { SaveNewPrices(store, writes); },
                        [] { const TListFileLock lock(File().Path(), TLocalSetInfo::DefaultLockWait); });
}

// Each operation's time beside its floor's: the counter ratio is the operation's time over the
// floor's. The floor of LoadAll is one read and parse of the file, that of the writes one atomic
// write of it.
BENCHMARK(LoadAll)->UseManualTime();
BENCHMARK(SaveAllStocks)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SaveStock)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SetRiskFreeRate)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SavePrices)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ListFileLockInSavePrices)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SetStoreMessageHandler([](const QString &message) {
        std::fprintf(stderr, "%s\n", message.toUtf8().constData());
    });
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
