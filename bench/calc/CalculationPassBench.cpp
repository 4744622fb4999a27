// SPDX-License-Identifier: GPL-3.0-or-later
// The calculation pass over a full list of 60 warrants, measured against filling the grid's
// static columns once (what the window does after every edit): the counter ratio says how many
// grid fills one pass costs. CalculationPassWithModel measures the pass with the option model on
// against the same pass with it off, in turn in each iteration.
// Run: build/bin/bench_calc

#include "grid/GridPass.h"
#include "common/DateText.h"
#include "MeasureAgainstFloor.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The option model's valuation date; every warrant has 30 days to 2 years left.
const QDate ValuationDay(2005, 8, 1);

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
            stock.JGBDL = 0.2 + 0.01 * i;
            stock.XQRQ = ToDateTime(QDateTime(ValuationDay.addDays(30 + 12 * i), QTime(0, 0)));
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

// Each iteration runs the pass with the model off and then with it on (time value and implied
// volatility of every warrant with valid prices, and their tooltips); the counter ratio is on
// over off.
void CalculationPassWithModel(benchmark::State &state) {
    SixtyWarrants data;
    const TValuationInputs model{ValuationDay, 0.018};
    MeasureAgainstFloor(
        state,
        [&data] {
            benchmark::DoNotOptimize(CalculateGrid(data.grid, data.store->Stocks, data.store->Count));
        },
        [&data, &model] {
            benchmark::DoNotOptimize(
                CalculateGrid(data.grid, data.store->Stocks, data.store->Count, model));
        });
}
BENCHMARK(CalculationPassWithModel)->UseManualTime();

} // namespace
