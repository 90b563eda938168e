#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The window past a file size limit (ulimit -f): a WRITE that would pass it gives 0 and the
# window goes on running, instead of ending at SIGXFSZ.
set -u
window=$1
work=$(mktemp -d)
cd "$work"
cat > limit.osl <<'SCRIPT'
SAVE,"big.txt"
x=(STR,"x",2000)
r=(WRITE,x)
CLOSE,
@SAVE,"result.txt",r
SCRIPT
(ulimit -f 1; exec env QT_QPA_PLATFORM=offscreen "$window" limit.osl) >/dev/null 2>err.txt &
pid=$!
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 200); do [ -s result.txt ] && break; kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
fail=0
kill -0 "$pid" 2>/dev/null || { echo "the window ended:"; cat err.txt; fail=1; }
[ "$(cat result.txt 2>/dev/null)" = $'0\r' ] || { echo "WRITE gave: $(cat result.txt 2>/dev/null)"; fail=1; }
[ ! -s big.txt ] || { echo "a fragment was left: $(wc -c < big.txt) bytes"; fail=1; }
exit $fail
