#!/usr/bin/env bash
# Builds everything and starts Velmora's main window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exec build/bin/velmora "$@"
