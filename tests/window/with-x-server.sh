#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Runs a command on a private X server (Xvfb on a free display) with a window manager, so that
# windows get their frames and titles as on a desktop.
set -euo pipefail
if [ "${1:-}" != "--inside" ]; then
  exec xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24 -nolisten tcp" \
    bash "$0" --inside "$@"
fi
shift
wm=""
if command -v openbox >/dev/null 2>&1; then
  openbox >/dev/null 2>&1 &
  wm=$!
  # Wait until the window manager has taken the screen (it announces itself on the root).
  for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
fi
status=0
"$@" || status=$?
[ -n "$wm" ] && kill "$wm" 2>/dev/null || true
exit "$status"
