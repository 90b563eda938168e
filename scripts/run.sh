#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Sets everything up, builds, and runs Orsel: the window on a desktop, the terminal runner
# (typed lines from the keyboard) where there is no display. Arguments are passed on.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -x build/bin/orsel-run ]; then
  # Built before: only what changed is rebuilt, quietly; errors still show.
  bash scripts/setup.sh >/dev/null
else
  # The first build takes minutes: its progress is shown (on standard error, so that the
  # output of the run itself stays as it is).
  echo "Building Orsel for the first time (a few minutes); progress follows." >&2
  bash scripts/setup.sh >&2
fi
if { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; } && [ -x build/bin/orsel ]; then
  exec build/bin/orsel "$@"
fi
echo "No display: running the terminal runner, orsel-run." >&2
exec build/bin/orsel-run "$@"
