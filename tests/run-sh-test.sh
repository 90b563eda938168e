#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# scripts/run.sh as a newcomer meets it: the first build shows its progress (the build takes
# minutes), a later start is quiet, and the run's own output stays on standard output. The
# build is played by a stand-in setup.sh, so the test takes no minutes itself.
set -u
source_tree=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts"
cp "$source_tree/scripts/run.sh" "$work/scripts/"
cat > "$work/scripts/setup.sh" <<'SETUP'
#!/usr/bin/env bash
cd "$(dirname "$0")/.."
echo "-- Configuring done"
if [ ! -x build/bin/orsel-run ]; then
  echo "[ 50%] Building CXX object CMakeFiles/orsel_core.dir/runner/LineRunner.cpp.o"
  mkdir -p build/bin
  printf '#!/bin/sh\necho "runner $*"\n' > build/bin/orsel-run
  chmod +x build/bin/orsel-run
fi
echo "[100%] Built target orsel-run"
SETUP
fail=0
say() { echo "$*"; fail=1; }
start() { env -u DISPLAY -u WAYLAND_DISPLAY bash "$work/scripts/run.sh" -e '=1' </dev/null >"$work/out" 2>"$work/err"; }

start || say "first start: exit status $?"
[ "$(cat "$work/out")" = "runner -e =1" ] || say "first start: standard output holds: $(cat "$work/out")"
grep -q '^\[ 50%\] Building' "$work/err" || { say "first start: no build progress on standard error:"; cat "$work/err"; }
grep -q 'first time' "$work/err" || say "first start: does not say a first build is under way"

start || say "second start: exit status $?"
[ "$(cat "$work/out")" = "runner -e =1" ] || say "second start: standard output holds: $(cat "$work/out")"
grep -q 'Built target\|Configuring' "$work/err" && { say "second start: build chatter on standard error:"; cat "$work/err"; }
grep -q 'orsel-run' "$work/err" || say "second start: does not say the terminal runner runs"
exit $fail
