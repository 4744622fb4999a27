#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks an installed prefix: every file a desktop and a manual reader look for is there, each
# program named after the prefix is installed, the PNG icons have the size their folder names,
# the release is dated alike everywhere, and the installed velmora-cli runs.
# Usage: installed_files_test.sh PREFIX PROGRAM...
set -euo pipefail
prefix="$1"
shift
programs=("$@")
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

for file in share/applications/velmora.desktop \
    share/icons/hicolor/scalable/apps/velmora.svg \
    share/metainfo/org.velmora.Velmora.metainfo.xml \
    share/man/man1/velmora.1.gz share/man/man1/velmora-cli.1.gz share/man/man1/velmora-quoted.1.gz \
    share/doc/velmora/copyright share/doc/velmora/changelog.gz \
    lib/velmora/modules/velmora-option-model.so lib/velmora/modules/velmora-charts.so \
    lib/velmora/modules/velmora-network.so; do
  [ -s "$prefix/$file" ] || fail "missing or empty: $file"
done
[ ${#programs[@]} -ge 2 ] || fail "no programs named"
for program in "${programs[@]}"; do
  [ -f "$prefix/bin/$program" ] && [ -x "$prefix/bin/$program" ] || fail "not installed: bin/$program"
done

# A PNG's width and height are the two big-endian words after its IHDR tag.
for size in 48 128 256; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/velmora.png"
  if [ ! -s "$png" ]; then
    fail "missing: ${png#"$prefix"/}"
    continue
  fi
  actual="$(python3 -c 'import struct, sys
data = open(sys.argv[1], "rb").read(24)
assert data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR", "not a PNG"
print("%dx%d" % struct.unpack(">II", data[16:24]))' "$png" 2>/dev/null)" || actual="no PNG"
  [ "$actual" = "${size}x${size}" ] || fail "${png#"$prefix"/} is $actual, expected ${size}x${size}"
done

# The manual page's text reaches a reader: gzip'd roff naming the command and its options.
page="$(gzip -dc "$prefix/share/man/man1/velmora-cli.1.gz")"
for word in '.SH NAME' 'velmora-cli' 'format'; do
  grep -qF -- "$word" <<<"$page" || fail "velmora-cli.1 lacks \"$word\""
done

# One release date: the metainfo's <release>, the changelog's trailer line and each manual page's
# header name the same day.
metainfo="$prefix/share/metainfo/org.velmora.Velmora.metainfo.xml"
release="$(sed -n 's/.*<release version="[^"]*" date="\([^"]*\)".*/\1/p' "$metainfo")"
trailer="$(gzip -dc "$prefix/share/doc/velmora/changelog.gz" | sed -n 's/^ -- .*>  //p' | head -n 1)"
[ -n "$release" ] && [ "$(date -u -d "$trailer" +%F 2>/dev/null)" = "$release" ] ||
  fail "the metainfo dates the release \"$release\", the changelog \"$trailer\""
for page in velmora velmora-cli velmora-quoted; do
  header="$(gzip -dc "$prefix/share/man/man1/$page.1.gz" | head -n 1)"
  [[ "$header" == ".TH "*" 1 \"$release\" "* ]] || fail "$page.1 is dated otherwise: $header"
done

version="$(env -i PATH=/usr/bin:/bin "$prefix/bin/velmora-cli" --version)" ||
  fail "velmora-cli --version failed"
[[ "$version" =~ ^velmora-cli\ [0-9]+\.[0-9]+\.[0-9]+$ ]] ||
  fail "velmora-cli --version printed \"$version\""

exit "$failed"
