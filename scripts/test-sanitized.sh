#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer (leak checking included)
# into build-sanitized/ and runs every test headless; any sanitizer report fails the run.
# Arguments go to ctest (e.g. -R store_tests).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
build="$root/build-sanitized"
bash scripts/install-deps.sh

# -O1 keeps the instrumented tests quick while the stacks stay readable; Debug adds -g and keeps
# assert() on. The sanitizer runtimes are linked into every program through the linker flags.
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_COMPILER=g++ -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
  -DCMAKE_CXX_FLAGS="-O1 $sanitize" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitize" \
  -DCMAKE_SHARED_LINKER_FLAGS="$sanitize" \
  -DCMAKE_MODULE_LINKER_FLAGS="$sanitize" >/dev/null

# Build the test programs and what they use, not the benchmarks: Ninja's tests/<layer>/all for
# every test folder this configuration holds. The desktop tests (label desktop) check what the
# plain build installs and packages; they are left out here and build nothing.
mapfile -t targets < <(sed -n 's|^build \(tests/[^ :]*/all\):.*|\1|p' "$build/build.ninja")
if [ ${#targets[@]} -eq 0 ]; then
  echo "test-sanitized: no test folder in $build/build.ninja" >&2
  exit 1
fi
# Keep going past a program that does not compile, so that every other one is still tested; the
# run fails either way.
built=0
cmake --build "$build" --target "${targets[@]}" -- -k 0 || built=$?

# A report ends the test program with exit code 86, so ctest counts it as a failure.
export ASAN_OPTIONS="detect_leaks=1:exitcode=86:halt_on_error=1:abort_on_error=0:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:exitcode=86"
export QT_QPA_PLATFORM=offscreen
tested=0
ctest --test-dir "$build" --output-on-failure -LE desktop "$@" || tested=$?
if [ "$built" -ne 0 ]; then
  echo "test-sanitized: some test programs did not build" >&2
  exit 1
fi
exit "$tested"
