#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Run by bare-system.sh inside a bare Debian 12 (debootstrap minbase) with the two packages in
# /packages: installs them as a user would, with apt-get, and uses what they installed.
set -uo pipefail
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_equal() {  # WHAT GOT EXPECTED
  [ "$2" == "$3" ] || fail "$1: got '$2', expected '$3'"
}
gui_packages() { dpkg-query -W -f '${Package}\n' | grep -E '^lib(qt|gtk|gdk|wx|fltk)' || true; }

apt-get update -q > /tmp/apt-update.log 2>&1 || { cat /tmp/apt-update.log; exit 1; }

# The runner alone, with man to read its page: no GUI toolkit comes with it.
before=$(dpkg-query -W -f '${Package}\n' | wc -l)
if ! apt-get install -y -q /packages/orsel-run_*.deb man-db > /tmp/apt-runner.log 2>&1; then
  tail -20 /tmp/apt-runner.log
  exit 1
fi
echo "orsel-run and man-db: $(($(dpkg-query -W -f '${Package}\n' | wc -l) - before)) packages"
expect_equal "GUI toolkit packages with the runner" "$(gui_packages)" ""

expect_equal "orsel-run -e '=2+3'" "$(orsel-run -e '=2+3')" 5
mkdir -p /tmp/work && cd /tmp/work || exit 1
printf 'three\nfive\nseven\n' > data.txt
cat > lines.osl <<'SCRIPT'
! Reads data.txt line by line and counts the lines.
n=0
OPEN,"data.txt"
done="(EOF,)"
:DO,done#"False"
line=(READ,)
=UCASE,line
n+ 
done="(EOF,)"
.
CLOSE,
="lines: "+n
SCRIPT
expect_equal "a script with a data file" "$(orsel-run lines.osl | tr '\n' ' ')" "THREE FIVE SEVEN lines: 3 "
expect_equal "the installed example" "$(orsel-run /usr/share/doc/orsel-run/examples/hello.osl | head -1)" \
  "Привет, Orsel!"
page=$(MANWIDTH=80 man orsel-run 2>&1)
grep -q '^NAME' <<<"$page" || fail "man orsel-run: $(head -5 <<<"$page")"
grep -q 'orsel-run - ' <<<"$page" || fail "man orsel-run has no name line"

# Then the window, which needs a display: without one it says so and exits 1.
if ! apt-get install -y -q /packages/orsel_*.deb > /tmp/apt-window.log 2>&1; then
  tail -20 /tmp/apt-window.log
  exit 1
fi
echo "orsel: $(($(dpkg-query -W -f '${Package}\n' | wc -l) - before)) packages in all"
message=$(env -u DISPLAY -u WAYLAND_DISPLAY orsel 2>&1)
expect_equal "orsel without a display: exit status" "$?" 1
grep -q '^orsel: no display to open the window on' <<<"$message" ||
  fail "orsel without a display said: $message"
expect_equal "the window's version" "$(orsel --version)" "orsel $(dpkg-query -W -f '${Version}' orsel)"

if [ "$failures" -gt 0 ]; then
  echo "bare system: $failures failed"
  exit 1
fi
echo "bare system: all passed"
