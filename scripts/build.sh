#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds everything, the tests and benchmarks included, into build/ (executables
# in build/bin/). Arguments go to CMake's configuration after the defaults, so that
# scripts/run.sh can build the programs alone with -DBUILD_TESTING=OFF; without one the tests
# are on, also after such a run (CMake would keep the OFF in its cache).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# ccache keeps the objects of earlier builds: a rebuild from scratch compiles only what changed,
# also in a checkout in another folder (paths below the checkout and its build folder are left
# out of ccache's key; debug information then names the folder of the first build).
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}" \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DBUILD_TESTING=ON "$@" >/dev/null
cmake --build build
