#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the programs (no test, no benchmark: BUILD_TESTING=OFF) into build/ and starts Velmora's
# main window. scripts/build.sh turns the tests on again in the same folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh -DBUILD_TESTING=OFF
exec build/bin/velmora "$@"
