#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/install-deps.sh against a fake package manager on PATH: which dpkg states count as
# present (no apt-get at all) and which make it install the package; that every apt-get call
# waits for dpkg's lock; and that "apt-get update", which does not wait for the lists' lock, is
# tried again while that lock is held, for 5 minutes at most.
# Usage: install_deps_test.sh SCRIPT
set -euo pipefail
script="$1"
fake="$(mktemp -d)"
trap 'rm -rf "$fake"' EXIT
mkdir "$fake/bin"

# dpkg-query -W -f=FORMAT PACKAGE: every package "install ok installed" but cmake, whose status
# lines are in $fake/cmake-status (none: not known to dpkg).
cat >"$fake/bin/dpkg-query" <<'FAKE'
#!/usr/bin/env bash
format="${2#-f=}" package="$3"
if [ "$package" != cmake ]; then
  statuses=("install ok installed")
elif [ -s "$FAKE/cmake-status" ]; then
  mapfile -t statuses <"$FAKE/cmake-status"
else
  echo "dpkg-query: no packages found matching $package" >&2
  exit 1
fi
for status in "${statuses[@]}"; do printf '%b' "${format//'${Status}'/$status}"; done
FAKE
# apt-get: notes its arguments; "update" fails on the lists' lock as often as $fake/update-locked
# says ("always": every time), or with another error when $fake/update-broken exists.
cat >"$fake/bin/apt-get" <<'FAKE'
#!/usr/bin/env bash
echo "$*" >>"$FAKE/apt.log"
[[ " $* " == *" update "* ]] || exit 0
if [ -e "$FAKE/update-broken" ]; then
  echo "E: The repository 'http://deb.example.org bookworm Release' does not have a Release file."
  exit 100
fi
locked="$(cat "$FAKE/update-locked" 2>/dev/null || echo 0)"
if [ "$locked" = always ] || [ "$locked" -gt 0 ]; then
  [ "$locked" = always ] || echo $((locked - 1)) >"$FAKE/update-locked"
  echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2
  exit 100
fi
FAKE
printf '#!/usr/bin/env bash\necho "$*" >>"$FAKE/sleep.log"\n' >"$fake/bin/sleep"
printf '#!/usr/bin/env bash\nexec "$@"\n' >"$fake/bin/sudo"
chmod +x "$fake/bin"/*
export FAKE="$fake" PATH="$fake/bin:$PATH"

failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }
update="-o DPkg::Lock::Timeout=300 update -qq"
install="-o DPkg::Lock::Timeout=300 install -y -qq --no-install-recommends cmake"

# Runs the script with cmake's status lines ("^" between lines, "" for unknown), the lists' lock
# held for that many updates and update broken or not; prints its exit status.
run() {
  rm -f "$fake"/*.log "$fake/update-locked" "$fake/update-broken"
  tr '^' '\n' <<<"$1" | sed '/^$/d' >"$fake/cmake-status"
  echo "$2" >"$fake/update-locked"
  [ "$3" = broken ] && touch "$fake/update-broken"
  local status=0
  bash "$script" >"$fake/out.txt" 2>&1 || status=$?
  echo "$status"
}
apt_calls() { cat "$fake/apt.log" 2>/dev/null || true; }
sleeps() { cat "$fake/sleep.log" 2>/dev/null | wc -l; }

# name | cmake's status lines | present (no apt-get) or installed
while IFS='|' read -r name statuses expected; do
  status="$(run "$statuses" 0 ok)"
  calls="$(apt_calls)"
  if [ "$expected" = present ]; then
    [ "$status" -eq 0 ] && [ -z "$calls" ] || fail "$name: exit $status, apt-get called: $calls"
  else
    [ "$status" -eq 0 ] && [ "$calls" = "$update"$'\n'"$install" ] ||
      fail "$name: exit $status, apt-get calls: $calls"
  fi
done <<'CASES'
installed|install ok installed|present
triggers pending|install ok triggers-pending|present
triggers awaited|install ok triggers-awaited|present
held|hold ok installed|present
two architectures|install ok installed^install ok installed|present
unknown||installed
config files only|deinstall ok config-files|installed
unpacked|install ok unpacked|installed
half configured|install ok half-configured|installed
half installed, reinstall required|install reinstreq half-installed|installed
CASES

# The lists' lock held for two updates: two pauses of 5 s, then the install.
status="$(run "" 2 ok)"
[ "$status" -eq 0 ] && [ "$(sleeps)" -eq 2 ] &&
  [ "$(apt_calls)" = "$update"$'\n'"$update"$'\n'"$update"$'\n'"$install" ] ||
  fail "lists locked twice: exit $status, $(sleeps) pauses, apt-get calls: $(apt_calls)"
# Held for good: it gives up after 5 minutes of pauses, says why, and installs nothing.
status="$(run "" always ok)"
[ "$status" -ne 0 ] && [ "$(sleeps)" -eq 60 ] && ! grep -q install <<<"$(apt_calls)" &&
  grep -q 'Could not get lock' "$fake/out.txt" ||
  fail "lists locked for good: exit $status, $(sleeps) pauses"
# Another error is not waited for.
status="$(run "" 0 broken)"
[ "$status" -ne 0 ] && [ "$(sleeps)" -eq 0 ] && [ "$(apt_calls)" = "$update" ] &&
  grep -q 'Release file' "$fake/out.txt" ||
  fail "update broken: exit $status, $(sleeps) pauses, apt-get calls: $(apt_calls)"

exit "$failed"
