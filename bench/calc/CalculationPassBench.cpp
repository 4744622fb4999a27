// The calculation pass over a full list of 60 warrants, measured against filling the grid's
// static columns once (what the window does after every edit): the counter ratio says how many
// grid fills one pass costs.
// Run: build/bin/bench_calc

#include "CalculateGrid.h"
#include "MeasureAgainstFloor.h"
#include "StockGrid.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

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

// Each iteration fills the grid and then runs the pass over it; the counter ratio is the pass's
// time over the fill's.
void CalculationPass(benchmark::State &state) {
    SixtyWarrants data;
    MeasureAgainstFloor(
        state, [&data] { FillStockGrid(data.grid, *data.store, data.store->Count); },
        [&data] {
            benchmark::DoNotOptimize(CalculateGrid(data.grid, data.store->Stocks, data.store->Count));
        });
}
BENCHMARK(CalculationPass)->UseManualTime();

} // namespace
