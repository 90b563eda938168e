#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Without a display, orsel says so in one line, names the terminal runner and exits 1 (not
# Qt's abort): with no display set at all, and with a display that cannot be reached.
set -u
orsel=$1
fail=0
check() {  # description, then the environment changes for env
  local what=$1; shift
  local err status
  err=$(env -u QT_QPA_PLATFORM "$@" "$orsel" 2>&1 >/dev/null </dev/null)
  status=$?
  [ "$status" -eq 1 ] || { echo "$what: exit status $status, expected 1"; fail=1; }
  [ "$(printf '%s\n' "$err" | grep -c .)" -eq 1 ] || { echo "$what: not one line:"; echo "$err"; fail=1; }
  printf '%s' "$err" | grep -q 'orsel-run' || { echo "$what: orsel-run not named: $err"; fail=1; }
}
check "no display" -u DISPLAY -u WAYLAND_DISPLAY
# A display number no X server answers on.
n=900
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
check "unreachable display" -u WAYLAND_DISPLAY DISPLAY=":$n"
exit $fail
