#!/usr/bin/env bash
# Builds everything and runs every test headless, in three stages, each of which must pass:
#   1. the test suite (build/);
#   2. the same suite under AddressSanitizer and UBSan, leaks included (build-sanitized/);
#   3. each fuzz target for FUZZ_SECONDS seconds, 60 by default (build-fuzz/).
# Each stage also runs on its own: ctest --test-dir build, scripts/test-sanitized.sh,
# scripts/fuzz.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure
bash scripts/test-sanitized.sh
bash scripts/fuzz.sh
