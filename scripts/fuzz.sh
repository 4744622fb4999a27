#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets of tests/fuzz with clang into build-fuzz/ and runs each for
# FUZZ_SECONDS (60 by default) on a copy of its seed corpus. Exits non-zero when any target
# crashes, leaks, times out, runs out of memory or gets a sanitizer report; its log, in
# build-fuzz/fuzz/<target>/, is kept and its tail printed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-60}"
targets=(list_file number_text quote_answer tencent_answer sina_answer eastmoney_answer
  eastmoney_history tencent_history hkex_list)

bash scripts/install-deps.sh
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DVELMORA_FUZZ=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
cmake --build build-fuzz

export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
failed=()
summary=()
for target in "${targets[@]}"; do
  work="build-fuzz/fuzz/$target"
  rm -rf "$work"
  mkdir -p "$work/artifacts"
  # libFuzzer adds the inputs it finds to its first corpus folder: never the repository's.
  cp -r "tests/fuzz/corpus/$target" "$work/corpus"
  log="$work/log.txt"
  echo "fuzzing $target for ${seconds} s"
  if "build-fuzz/bin/${target}_fuzzer" "$work/corpus" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/artifacts/" >"$log" 2>&1 &&
      done_line="$(grep -m1 '^Done [0-9]* runs' "$log")"; then
    summary+=("$target: $done_line")
  else
    failed+=("$target")
    summary+=("$target: FAILED, log $log, inputs in $work/artifacts/")
    echo "---- tail of $log"
    tail -n 100 "$log"
  fi
done

echo "---- fuzzing summary (${seconds} s per target)"
printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -ne 0 ]; then
  echo "failed: ${failed[*]}"
  exit 1
fi
