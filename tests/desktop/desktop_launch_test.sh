#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts Velmora from its installed desktop entry as a desktop does (dex runs the entry's Exec
# line, found on PATH), on Qt's offscreen platform with a home of its own, and checks that the
# window came up: the window creates the list file when it starts, and stays open until closed.
set -euo pipefail
prefix="$1"
home="$(mktemp -d)"
dexpid=""
cleanup() {
  # The program dex started is its only child; end it by its id, then dex.
  if [ -n "$dexpid" ]; then
    for child in $(pgrep -P "$dexpid" || true); do kill "$child" 2>/dev/null || true; done
    wait "$dexpid" 2>/dev/null || true
  fi
  rm -rf "$home"
}
trap cleanup EXIT

export XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache"
export QT_QPA_PLATFORM=offscreen PATH="$prefix/bin:$PATH"
dex --wait "$prefix/share/applications/velmora.desktop" >"$home/dex.log" 2>&1 &
dexpid=$!

list="$XDG_DATA_HOME/velmora/QZ_Info.XML"
for _ in $(seq 300); do
  [ -s "$list" ] && break
  kill -0 "$dexpid" 2>/dev/null || break
  sleep 0.1
done
if [ ! -s "$list" ]; then
  echo "FAIL: velmora did not start from its desktop entry (no list file $list)" >&2
  cat "$home/dex.log" >&2
  exit 1
fi
sleep 1
child="$(pgrep -P "$dexpid" || true)"
if [ -z "$child" ] || [ "$(cat "/proc/$child/comm" 2>/dev/null)" != velmora ]; then
  echo "FAIL: velmora did not stay open after it started (dex's child: '${child}')" >&2
  cat "$home/dex.log" >&2
  exit 1
fi
echo "velmora started from $prefix/share/applications/velmora.desktop as process $child"
