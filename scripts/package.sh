#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package: configures a build of its own (build-package/ unless a folder is
# given) with Debian's hardening flags and without the tests and benchmarks, builds the programs
# and runs cpack, which strips them; prints the package's path last. Further arguments go to
# cmake, e.g. -DVELMORA_MAINTAINER="Name <mail>".
# Usage: bash scripts/package.sh [BUILD-FOLDER] [-DVAR=VALUE...]
set -euo pipefail
cd "$(dirname "$0")/.."
build="build-package"
if [ $# -gt 0 ] && [[ "$1" != -* ]]; then
  build="$1"
  shift
fi
bash scripts/install-deps.sh
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
echo "package.sh: configuring and building $build"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_HARDENING=ON \
  -DBUILD_TESTING=OFF -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "$@" >/dev/null
cmake --build "$build"
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || { cat "$build/cpack.log" >&2; exit 1; }
debs=("$build"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "package.sh: cpack made no single .deb" >&2; exit 1; }
echo "$(cd "$(dirname "${debs[0]}")" && pwd)/$(basename "${debs[0]}")"
