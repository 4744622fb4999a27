// SPDX-License-Identifier: GPL-3.0-or-later
// OptionBoardFigures: the option board's computation of a 200-contract chain (every contract's
// implied volatility, its four Greeks, Velmora's limits and their check, the cells' texts of
// the default columns and the limits' summary), against the floor of 200 implied-volatility
// solves of the same contracts at the same prices by the project's solver alone.
// Run: build/bin/bench_calc --benchmark_filter=OptionBoard

#include "BoardChainAnswer.h"
#include "MeasureAgainstFloor.h"
#include "calc/ImpliedVolatility.h"
#include "calc/OptionBoard.h"
#include "common/TradingSessions.h"
#include "quotes/TermsAnswer.h"

#include <benchmark/benchmark.h>

namespace {

void OptionBoardFigures(benchmark::State &state) {
    QString why;
    const TOptionChain chain = *OptionChainFromJson(BoardChainAnswer(), why);
    TBoardInputs inputs;
    inputs.FundLast = chain.UnderlyingLast;
    inputs.Rate = 0.015;
    inputs.Now = BeijingMoment(QDate(2027, 3, 1), QTime(10, 0));
    const double years = 23 / 365.0;
    MeasureAgainstFloor(
        state,
        [&] {
            for (const QList<TStockInfo> *side : {&chain.Calls, &chain.Puts})
                for (const TStockInfo &row : *side) {
                    const TContractBook &book = chain.Books[row.QZCode];
                    const double price = book.Bid ? (*book.Bid + *book.Ask) / 2 : row.ZXQZJG;
                    benchmark::DoNotOptimize(
                        ImpliedVolatility(row.QZLX == 0, inputs.FundLast, row.XQJG, years, inputs.Rate, price));
                }
        },
        [&] {
            const TOptionBoard board = BuildOptionBoard(chain.Calls, chain.Puts, chain.Books, inputs);
            qsizetype characters = board.LimitsSummary().size();
            for (const TBoardLine &line : board.Lines) {
                characters += BoardStrikeText(line).size();
                for (const std::optional<TBoardContract> *contract : {&line.Call, &line.Put})
                    if (*contract)
                        for (const TBoardColumn column : DefaultBoardColumns())
                            characters += BoardCellText(**contract, column).size();
            }
            benchmark::DoNotOptimize(characters);
        });
}
BENCHMARK(OptionBoardFigures)->UseManualTime();

} // namespace
