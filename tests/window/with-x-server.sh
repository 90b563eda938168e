#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Runs a command on a private X server (Xvfb on a free display) with a window manager, so that
# windows get their frames and titles as on a desktop. The server and the window manager end
# with this script however it ends: each is told by the kernel (parent-death signal) when the
# script goes, so that a killed test leaves no X server behind.
set -euo pipefail
displays=$(mktemp)
wm=""
trap 'kill $xvfb $wm 2>/dev/null || true; rm -f "$displays"' EXIT
# Xvfb picks a free display itself and writes its number to descriptor 3.
setpriv --pdeathsig KILL Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp \
  3>"$displays" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$displays" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
if [ ! -s "$displays" ]; then
  echo "with-x-server: Xvfb did not start within 10 s" >&2
  exit 1
fi
export DISPLAY=":$(tr -d '[:space:]' <"$displays")"
if command -v openbox >/dev/null 2>&1; then
  setpriv --pdeathsig KILL openbox >/dev/null 2>&1 &
  wm=$!
  # Wait until the window manager has taken the screen (it announces itself on the root).
  for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
fi
status=0
setpriv --pdeathsig KILL "$@" || status=$?
exit "$status"
