// The calculation pass over a full list of 60 warrants, measured against filling the grid's
// static columns once (what the window does after every edit): the counter pass_to_fill says how
// many grid fills one pass costs.

#include "CalculateGrid.h"
#include "StockGrid.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

// A store of 60 warrants with varied prices, calls and puts under both rules; every fifth
// warrant has no warrant price, so the failing path is measured too.
class SixtyWarrants {
public:
    SixtyWarrants() {
        store = std::make_unique<TLocalSetInfo>(dir.filePath(QString::fromLatin1(ListFileName)));
        store->Count = MaxStocks;
        for (int i = 0; i < MaxStocks; ++i) {
            TStockInfo &stock = store->Stocks[i];
            stock.QZCode = QString::number(580000 + i);
            stock.QZName = QStringLiteral("权证%1").arg(i);
            stock.GPCode = QString::number(600000 + i);
            stock.GPName = QStringLiteral("正股%1").arg(i);
            stock.QZLX = i % 2;
            stock.SFLX = i % 3 == 0 ? 1 : 0;
            stock.ZXGPJG = 3.33 + 0.17 * i;
            stock.ZXQZJG = i % 5 == 4 ? 0 : 0.162 + 0.031 * i;
            stock.XQJG = 4 + 0.05 * i;
            stock.XQBL = i % 4 == 0 ? 0.5 : 1;
        }
        FillStockGrid(grid, *store, store->Count);
    }

    QTemporaryDir dir;
    std::unique_ptr<TLocalSetInfo> store;
    TGridModel grid;
};

using Clock = std::chrono::steady_clock;

void BM_FillStockGrid(benchmark::State &state) {
    SixtyWarrants data;
    for (auto _ : state)
        FillStockGrid(data.grid, *data.store, data.store->Count);
}
BENCHMARK(BM_FillStockGrid);

void BM_CalculationPass(benchmark::State &state) {
    SixtyWarrants data;
    for (auto _ : state)
        benchmark::DoNotOptimize(CalculateGrid(data.grid, *data.store, data.store->Count));
}
BENCHMARK(BM_CalculationPass);

// Both in turn on the same grid; only the pass counts as the benchmark's time.
void BM_CalculationPassToFillRatio(benchmark::State &state) {
    SixtyWarrants data;
    Clock::duration pass{};
    Clock::duration fill{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(CalculateGrid(data.grid, *data.store, data.store->Count));
        const Clock::time_point middle = Clock::now();
        FillStockGrid(data.grid, *data.store, data.store->Count);
        const Clock::time_point end = Clock::now();
        pass += middle - start;
        fill += end - middle;
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    state.counters["pass_to_fill"] = double(pass.count()) / double(fill.count());
}
BENCHMARK(BM_CalculationPassToFillRatio)->UseManualTime();

} // namespace
