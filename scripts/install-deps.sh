#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages Velmora builds and tests with; quiet and quick when all are present.
# While another apt or dpkg runs, it waits for the package manager's lock (up to 5 minutes)
# instead of failing.
set -euo pipefail
packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libpugixml-dev libquantlib0-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  fonts-wqy-zenhei libxml2-utils e2fsprogs util-linux
  clang libclang-rt-14-dev llvm
  ccache
  librsvg2-bin desktop-file-utils appstream lintian dex dpkg-dev python3 procps
  qt6-translations-l10n
)
# A package is present once it is configured: "installed", or configured with triggers still to
# run ("triggers-pending", "triggers-awaited": so while another apt run is busy), whatever was
# selected for it (install, hold, deinstall). "unpacked" and "half-configured" lack what its
# maintainer scripts set up, "half-installed" and "config-files" its files, and apt-get install
# completes them. A package installed for two architectures has two lines.
present() {
  local statuses
  statuses="$(dpkg-query -W -f='${Status}\n' "$1" 2>/dev/null)" || return 1
  grep -qE '^[a-z]+ ok (installed|triggers-pending|triggers-awaited)$' <<<"$statuses"
}
missing=()
for p in "${packages[@]}"; do
  present "$p" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
lock_seconds=300
apt_get() { $sudo apt-get -o DPkg::Lock::Timeout="$lock_seconds" "$@"; }
# apt-get update does not wait for the package lists' lock as install waits for dpkg's (apt
# 2.6), so it is tried again every 5 seconds while another run holds that lock.
update_lists() {
  local log waited=0
  until log="$(apt_get update -qq 2>&1)"; do
    if ! grep -q 'Could not get lock' <<<"$log" || [ "$waited" -ge "$lock_seconds" ]; then
      echo "$log" >&2
      return 1
    fi
    sleep 5
    waited=$((waited + 5))
  done
}
echo "install-deps: installing ${missing[*]}"
update_lists
apt_get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
