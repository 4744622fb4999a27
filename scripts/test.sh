#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything and runs every test headless, in three stages, each of which must pass:
#   1. the test suite (build/);
#   2. the same suite under AddressSanitizer and UBSan, leaks included (build-sanitized/);
#   3. each fuzz target for FUZZ_SECONDS seconds, 60 by default (build-fuzz/).
# Each stage also runs on its own: ctest --test-dir build, scripts/test-sanitized.sh,
# scripts/fuzz.sh.
# The time of each stage is printed at the end, also when one fails.
set -euo pipefail
cd "$(dirname "$0")/.."

times=()
report() {
  local status=$?
  echo "---- time of each stage"
  printf '%s\n' "${times[@]}"
  exit "$status"
}
trap report EXIT
# Runs one stage, a command with its arguments, and notes its time.
stage() {
  local name="$1" start=$SECONDS status=0
  shift
  "$@" || status=$?
  local seconds=$((SECONDS - start))
  times+=("$(printf '%-22s %3d min %02d s%s' "$name" $((seconds / 60)) $((seconds % 60)) \
    "$([ "$status" -eq 0 ] || echo "  FAILED")")")
  return "$status"
}

stage "plain build" bash scripts/build.sh
stage "test suite" env QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure
stage "sanitizers" bash scripts/test-sanitized.sh
stage "fuzzing" bash scripts/fuzz.sh
