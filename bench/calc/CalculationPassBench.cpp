// SPDX-License-Identifier: GPL-3.0-or-later
// The calculation pass over a full list of 60 warrants, measured against filling the grid's
// static columns once (what the window does after every edit): the counter ratio says how many
// grid fills one pass costs. CalculationPassWithModel measures the pass with the option model on
// against the same pass with it off, in turn in each iteration.
// Run: build/bin/bench_calc

#include "MeasureAgainstFloor.h"
#include "SixtyWarrants.h"

#include <benchmark/benchmark.h>

namespace {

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
