#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Runs tests/lsp/neovim-test.lua in a headless Neovim, with its state and logs in a folder of
# its own, against ORSEL-RUN --lsp. Usage: neovim-test.sh ORSEL-RUN
set -u
runner=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for d in config data state cache; do mkdir -p "$work/$d"; done
cat >"$work/example.osl" <<'SCRIPT'
счёт = 5
#top
n=(LEN,"abc")
:GO,"top"
SCRIPT
cd "$work"
XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state" \
XDG_CACHE_HOME="$work/cache" ORSEL_RUN="$runner" ORSEL_SCRIPT="$work/example.osl" \
  timeout -k 5 60 nvim --headless -u NONE -i NONE -n -c "luafile $here/neovim-test.lua" \
  </dev/null
status=$?
[ $status -eq 0 ] && echo "Neovim's client got diagnostics, hover, completion and definition"
exit $status
