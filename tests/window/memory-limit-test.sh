#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The window under an address-space limit (ulimit -v): a script of ten million stored lines
# runs to its end, and a module that includes itself twice runs on in flat memory (measured);
# neither ends the window (an uncaught std::bad_alloc would abort it).
set -u
window=$1
work=$(mktemp -d)
cd "$work"
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
fail=0
if ldd "$window" 2>/dev/null | grep -q 'libasan'; then
  echo "skipped under the address sanitizer"; exit 0
fi
{ echo '#top'; yes 'i+' | head -n 10000000; echo '@SAVE,"result.txt",i'; } > lines.osl
(ulimit -v 2500000; exec env QT_QPA_PLATFORM=offscreen "$window" lines.osl) >/dev/null 2>err.txt &
pid=$!
for _ in $(seq 600); do [ -s result.txt ] && break; kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null || { echo "ten million lines: the window ended:"; tail -3 err.txt; fail=1; }
[ "$(cat result.txt 2>/dev/null)" = $'10000000\r' ] ||
  { echo "ten million lines: the script gave '$(cat result.txt 2>/dev/null)'"; fail=1; }
kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; pid=""
rm -f lines.osl

printf ':MODUL,"w"\n:MODUL,"w"\nk+\n' > w.osl
(ulimit -v 2500000; exec env QT_QPA_PLATFORM=offscreen "$window" w.osl) >/dev/null 2>err.txt &
pid=$!
rss() { awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null; }
# Measured from the fifth second on: on a loaded machine the window may still be starting
# before that.
sleep 5; early=$(rss)
sleep 4; late=$(rss)
kill -0 "$pid" 2>/dev/null || { echo "module twice: the window ended:"; tail -3 err.txt; fail=1; }
# Flat: no more than 8 MiB more after four seconds more of module runs.
if [ -z "$early" ] || [ -z "$late" ] || [ $((late - early)) -gt 8192 ]; then
  echo "module twice: resident memory went from ${early:-?} KiB to ${late:-?} KiB"; fail=1
fi
grep -q 'bad_alloc' err.txt && { echo "module twice: ran out of memory"; fail=1; }
exit $fail
