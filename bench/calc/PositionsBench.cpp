// SPDX-License-Identifier: GPL-3.0-or-later
// The positions page's computation for 60 held rows with the option model (each row's value, P&L,
// Greeks and margin, the sums and the table's texts), measured against the calculation pass with
// the model over the same rows, in turn in each iteration: the counter ratio says how many passes
// one update of the page costs.
// Run: build/bin/bench_calc --benchmark_filter=PositionsWithModel

#include "MeasureAgainstFloor.h"
#include "SixtyWarrants.h"
#include "calc/PositionLines.h"
#include "common/InstrumentKind.h"

#include <benchmark/benchmark.h>

namespace {

void PositionsWithModel(benchmark::State &state) {
    SixtyWarrants data;
    // Every row held, long and short, some of them short options with their margin's bases.
    for (int i = 0; i < MaxStocks; ++i) {
        TStockInfo &stock = data.store->Stocks[i];
        stock.CCSL = i % 3 == 1 ? -(i + 1) : i + 1;
        stock.CBJ = 0.15 + 0.03 * i;
        if (i % 6 == 1) {
            stock.SFLX = EtfOptionRule;
            stock.HYQJSJ = stock.ZXQZJG;
            stock.BDQSPJ = stock.ZXGPJG;
        }
    }
    const TValuationInputs model{ValuationDay, 0.018};
    const TPositionInputs inputs{.Today = ValuationDay, .Model = model, .ExerciseClose = nullptr};
    MeasureAgainstFloor(
        state,
        [&data, &model] {
            benchmark::DoNotOptimize(CalculateGrid(data.grid, data.store->Stocks, data.store->Count, model));
        },
        [&data, &inputs] {
            benchmark::DoNotOptimize(
                PositionLines(PositionTable(data.store->Stocks, data.store->Count, inputs), true));
        });
}
BENCHMARK(PositionsWithModel)->UseManualTime();

} // namespace
