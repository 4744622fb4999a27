#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package as scripts/package.sh does (a hardened build of its own in the folder
# given, stripped by cpack), checks its dependencies (found by dpkg-shlibdeps, plus the Chinese
# font) against this machine and it with lintian (no error, no hardening or stripping tag; the
# rest is printed), then installs it with dpkg into a throw-away root, runs the installed
# velmora-cli and removes the package again.
# Usage: deb_package_test.sh BUILD-FOLDER
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

bash "$source_dir/scripts/package.sh" "$1" >"$work/package.log" 2>&1 || {
  cat "$work/package.log" >&2
  exit 1
}
deb="$(tail -n 1 "$work/package.log")"
[ -f "$deb" ] || { cat "$work/package.log" >&2; echo "FAIL: package.sh made no .deb" >&2; exit 1; }
echo "package: $(basename "$deb")"

depends="$(dpkg-deb --field "$deb" Depends)"
echo "Depends: $depends"
for needed in fonts-wqy-zenhei libqt6widgets6 libc6; do
  grep -qE "(^|, )$needed( |,|$)" <<<"$depends" || {
    echo "FAIL: Depends lacks $needed" >&2
    exit 1
  }
done
# The dependencies, versions included, are what this machine has installed.
printf 'Source: velmora\n\nPackage: velmora\nArchitecture: any\n' >"$work/control"
dpkg-checkbuilddeps -I -d "$depends" "$work/control"

# lintian: errors fail, and so do the tags of a build without Debian's hardening flags or of
# binaries left unstripped; warnings and the rest are shown.
lintian --fail-on error --display-info "$deb" | tee "$work/lintian.log" || {
  echo "FAIL: lintian reports errors" >&2
  exit 1
}
if grep -E ' (hardening-[a-z-]+|unstripped-binary-or-object|binary-has-unneeded-section) ' \
    "$work/lintian.log"; then
  echo "FAIL: lintian finds the package's binaries unhardened or unstripped" >&2
  exit 1
fi

# A root of its own with an empty package database: the libraries are this machine's, so the
# dependencies were checked above and are not looked for in it.
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg_root=(dpkg --root="$root" --log=/dev/null --force-not-root --force-depends)
"${dpkg_root[@]}" -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; exit 1; }
for file in usr/bin/velmora usr/bin/velmora-cli usr/share/applications/velmora.desktop \
    usr/share/icons/hicolor/256x256/apps/velmora.png \
    usr/lib/velmora/modules/velmora-option-model.so usr/lib/velmora/modules/velmora-charts.so \
    usr/lib/velmora/modules/velmora-network.so; do
  [ -e "$root/$file" ] || { echo "FAIL: the package did not install /$file" >&2; exit 1; }
done
version="$("$root/usr/bin/velmora-cli" --version)"
echo "installed: $version"
[ "$version" = "velmora-cli $(dpkg-deb --field "$deb" Version)" ] || {
  echo "FAIL: the installed velmora-cli printed \"$version\"" >&2
  exit 1
}

"${dpkg_root[@]}" -r velmora >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; exit 1; }
if [ -e "$root/usr/bin/velmora-cli" ] || [ -e "$root/usr/bin/velmora" ]; then
  echo "FAIL: removing the package left its programs" >&2
  exit 1
fi
echo "installed into $root and removed again"
