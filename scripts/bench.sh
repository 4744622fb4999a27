#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks, runs them all and prints one table: each measured operation at 60
# warrants, its floor (the least work that does the same job: one parse, one atomic write, bare
# round trips, one grid fill, the pass without the option model, a bare window, the main window
# for a chart window), the median times
# of both, their ratio and the goal.
# Every figure comes from this one run. The operation and its floor run in turn in each iteration,
# so that both meet the same load of the machine; each benchmark is repeated, the table shows the
# repetition with the median ratio and the range of the ratios over all repetitions.
#
# Usage: bash scripts/bench.sh
#   BUILD_DIR    the build folder (default build)
#   REPETITIONS  repetitions of each benchmark (default 5)
#   BENCH_JSON   a folder that keeps each program's Google Benchmark JSON output and log
#   TMPDIR       where the benchmarks' list files live; every write is flushed to disk, and
#                TMPDIR=/dev/shm shows the figures without the disk's share
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build}"
repetitions="${REPETITIONS:-5}"
programs=(bench_store bench_calc bench_quotes bench_gateway bench_gateway_load bench_gateway_hostile bench_cli_gateway bench_app
          bench_board)

json="${BENCH_JSON:-}"
if [ -z "$json" ]; then
  json="$(mktemp -d)"
  trap 'rm -rf "$json"' EXIT
fi
mkdir -p "$json"

bash scripts/install-deps.sh
echo "building ${programs[*]} in $build ..." >&2
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}" -DBUILD_TESTING=ON >/dev/null
# Ninja prints the compiler's errors on standard output: shown only when the build fails.
cmake --build "$build" --target "${programs[@]}" >"$json/build.log" 2>&1 || {
  cat "$json/build.log" >&2
  exit 1
}

# The benchmarks the table needs, each program with its own filter and time per repetition.
run() {
  local program="$1" filter="$2" min_time="$3"
  echo "running $program ..." >&2
  "$build/bin/$program" --benchmark_filter="$filter" --benchmark_min_time="$min_time" \
    --benchmark_repetitions="$repetitions" --benchmark_out="$json/$program.json" \
    --benchmark_out_format=json >/dev/null 2>"$json/$program.log" || {
    cat "$json/$program.log" >&2
    exit 1
  }
}
run bench_store '^(LoadAll|SaveAllStocks|ListFileLockInSavePrices)/' 0.2
run bench_calc '^(CalculationPass|CalculationPassWithModel|OptionBoardFigures|PositionsWithModel)/' 0.2
run bench_quotes '^(QuoteRefresh|ListFileWrites|FetchQuotes)/' 1
run bench_gateway '^(GatewayRefresh|OneAtATimeRefresh)/' 1
run bench_gateway_load '^ManyKeptAliveClients/' 1
run bench_gateway_hostile '^SlowClientsBesideANormalOne/' 1
run bench_cli_gateway '^CliRefreshStartingTheGateway/' 1
run bench_app '^(MainWindowFirstPaint|ValueChartFirstPaint|ColdStartFirstPaint|ColdStartLabelStyles)/' 0.3
run bench_board '^OptionBoardRefresh/' 1

python3 - "$json" <<'PY'
import json, pathlib, sys

# Each benchmark's repetitions, by the name it was registered with.
repetitions = {}
for path in sorted(pathlib.Path(sys.argv[1]).glob("*.json")):
    for run in json.loads(path.read_text())["benchmarks"]:
        if run.get("run_type") == "iteration" and not run.get("error_occurred"):
            repetitions.setdefault(run["run_name"].split("/")[0], []).append(run)

ROWS = [  # measurement, its benchmark, its floor, goal
    ("LoadAll", "LoadAll", "one read and parse of the file", 3.4),
    ("SaveAllStocks", "SaveAllStocks", "one atomic write of the file", 3),
    ("the list file's lock", "ListFileLockInSavePrices", "a refresh's write of 60 prices", 0.05),
    ("quote refresh (120 requests)", "QuoteRefresh", "120 kept-alive round trips", 1.5),
    ("refresh via gateway, 50 ms upstream", "GatewayRefresh", "one 50 ms upstream round trip", 2),
    ("CLI refresh run starting the gateway", "CliRefreshStartingTheGateway", "the run, gateway listening", 1.3),
    ("calculation pass", "CalculationPass", "one fill of the static columns", 2),
    ("pass with the option model", "CalculationPassWithModel", "the same pass with it off", 2),
    ("positions page, 60 held, model on", "PositionsWithModel", "the pass with the option model", 1.5),
    ("main window to first paint", "MainWindowFirstPaint", "a stock QTableWidget window's", 1.5),
    ("process start to first paint", "ColdStartFirstPaint", "a stock-Qt program's", 1.3),
    ("value chart opened to first paint", "ValueChartFirstPaint", "the main window's first paint", 1),
    ("option board, 200 contracts", "OptionBoardFigures", "200 implied-volatility solves", 2),
    ("board refresh, 50 ms upstream", "OptionBoardRefresh", "one 50 ms round trip", 1.5),
]

def duration(seconds):
    for unit, size in (("s", 1), ("ms", 1e-3), ("us", 1e-6)):
        if seconds >= size:
            return f"{seconds / size:.3g} {unit}"
    return f"{seconds / 1e-9:.3g} ns"

header = ("at 60 warrants", "time", "floor", "floor time", "ratio", "range", "goal", "")
lines = []
for name, bench, floor_name, goal in ROWS:
    runs = sorted(repetitions.get(bench, []), key=lambda run: run["ratio"])
    if not runs:
        lines.append((name, "-", floor_name, "-", "-", "-", f"{goal:g}x", "not run"))
        continue
    median = runs[len(runs) // 2]
    ratio = median["ratio"]
    lines.append((name, duration(median["work_s"]), floor_name, duration(median["floor_s"]),
                  f"{ratio:.2f}x", f"{runs[0]['ratio']:.2f}-{runs[-1]['ratio']:.2f}",
                  f"{goal:g}x", "met" if ratio <= goal else "MISSED"))
widths = [max(len(row[i]) for row in [header] + lines) for i in range(len(header))]
right = {1, 3, 4, 5, 6}
for row in [header] + lines:
    print("  ".join(cell.rjust(w) if i in right else cell.ljust(w)
                    for i, (cell, w) in enumerate(zip(row, widths))).rstrip())

# Where the time of the two largest goes, from the same run.
if "MainWindowFirstPaint" in repetitions:
    runs = sorted(repetitions["MainWindowFirstPaint"], key=lambda run: run["ratio"])
    median = runs[len(runs) // 2]
    print(f"\nmain window: its constructor (list loaded, grid filled, rate written back) "
          f"{duration(median['create_s'])} of {duration(median['work_s'])}")
# The goal of the process's start counts the font engines the window's fixed layout needs beyond
# the stock program's (1.2 times a floor that holds them).
if "ColdStartLabelStyles" in repetitions:
    runs = sorted(repetitions["ColdStartLabelStyles"], key=lambda run: run["ratio"])
    median = runs[len(runs) // 2]
    print(f"process start: the stock-Qt program with the window's three label styles "
          f"{duration(median['work_s'])}, {median['ratio']:.2f}x its plain start "
          f"({runs[0]['ratio']:.2f}-{runs[-1]['ratio']:.2f})")
# The quote refresh's parts, measured alone (fastest repetition).
parts = {bench: min(run["real_time"] for run in repetitions[bench]) * 1e-3
         for bench in ("FetchQuotes", "ListFileWrites") if bench in repetitions}
if len(parts) == 2:
    print(f"quote refresh's parts alone: 120 requests with their answer files "
          f"{duration(parts['FetchQuotes'])}, 60 list-file writes {duration(parts['ListFileWrites'])}")
# Many clients at once: one run of 15 s.
if "ManyKeptAliveClients" in repetitions:
    load = repetitions["ManyKeptAliveClients"][0]
    print(f"200 kept-alive clients asking continuously for 15 s: slowest answer {duration(load['slowest_s'])} "
          f"(goal under 1 s: {'met' if load['slowest_s'] < 1 else 'MISSED'}), "
          f"{load['answers']:.0f} answers, {load['failures']:.0f} failed")
# Hostile load: one run of 15 s.
if "SlowClientsBesideANormalOne" in repetitions:
    hostile = repetitions["SlowClientsBesideANormalOne"][0]
    print(f"2,000 slow clients beside a normal client asking every 100 ms for 15 s: its slowest answer "
          f"{duration(hostile['slowest_s'])} (goal under 1 s: {'met' if hostile['slowest_s'] < 1 else 'MISSED'}), "
          f"{hostile['failures']:.0f} of {hostile['answers'] + hostile['failures']:.0f} failed; the gateway's peak "
          f"memory {hostile['peak_mib']:.0f} MiB (goal under 200 MB: "
          f"{'met' if hostile['peak_mib'] * 1.048576 < 200 else 'MISSED'})")
# The gateway refresh's counterpart: one request at a time against a server answering after 50 ms.
if "OneAtATimeRefresh" in repetitions and "GatewayRefresh" in repetitions:
    runs = sorted(repetitions["GatewayRefresh"], key=lambda run: run["ratio"])
    alone = repetitions["OneAtATimeRefresh"][0]["real_time"] * 1e-3
    print(f"refresh of 60 warrants, 50 ms a request: through the gateway "
          f"{duration(runs[len(runs) // 2]['work_s'])}, one request at a time {duration(alone)}")
PY
