#!/usr/bin/env bash
# Sets everything up, builds, and runs Orsel: the window on a desktop, the terminal runner
# (typed lines from the keyboard) where there is no display. Arguments are passed on.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh >/dev/null
if { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; } && [ -x build/bin/orsel ]; then
  exec build/bin/orsel "$@"
fi
echo "No display: running the terminal runner. Type lines; Ctrl+D ends." >&2
exec build/bin/orsel-run "$@"
