#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# orsel-run and its standard streams, as shells and pipelines use it: output that cannot be
# written, a reader that quits early, standard input as a script, a folder given as a script,
# and programs started by SHELL, which must not hold the runner's pipe.
set -u
runner=$1
work=$(mktemp -d)
started=""
cleanup() {
  [ -n "$started" ] && kill "$started" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
fail=0
say() { echo "$*"; fail=1; }

# A full disk: said once on standard error, exit status 1.
"$runner" -e '=1' -e '=2' >/dev/full 2>err.txt
status=$?
[ "$status" -eq 1 ] || say "/dev/full: exit status $status, expected 1"
[ "$(wc -l < err.txt)" -eq 1 ] && grep -q 'cannot write standard output: No space left on device' err.txt ||
  { say "/dev/full: standard error holds:"; cat err.txt; }

# A reader that quits early: the run ends quietly, by SIGPIPE as a shell expects (141), and
# the data file is closed with what was written.
cat > endless.osl <<'SCRIPT'
SAVE,"data.txt"
WRITE,"first"
i=0
:DO,1
=i
i+ 
.
SCRIPT
"$runner" endless.osl 2>err.txt | head -1 >head.txt
status=${PIPESTATUS[0]}
[ "$status" -eq 141 ] || say "| head -1: exit status $status, expected 141"
[ "$(cat head.txt)" = "0" ] || say "| head -1: the reader got $(cat head.txt)"
[ -s err.txt ] && { say "| head -1: standard error is not quiet:"; cat err.txt; }
[ "$(tr -d '\r' < data.txt)" = "first" ] || say "| head -1: the data file holds $(cat data.txt)"

# "-" is standard input as a script file: the final drain runs, so a loop at its end completes.
printf 'n=0\n:DO,n<3\nn+ \n=n\n.\n' | "$runner" - >out.txt 2>err.txt
status=$?
[ "$status" -eq 0 ] && [ "$(tr '\n' ' ' < out.txt)" = "1 2 3 " ] ||
  { say "'-': exit status $status, output:"; cat out.txt err.txt; }

# Standard input that is no terminal, with no FILE and no -e, is a script as well; --typed runs
# each of its lines as a typed line instead, so the loop at the end runs its first pass only.
printf 'n=0\n:DO,n<3\nn+ \n=n\n.\n' | "$runner" >out.txt 2>err.txt
status=$?
[ "$status" -eq 0 ] && [ "$(tr '\n' ' ' < out.txt)" = "1 2 3 " ] ||
  { say "a pipe: exit status $status, output:"; cat out.txt err.txt; }
printf 'n=0\n:DO,n<3\nn+ \n=n\n.\n' | "$runner" --typed >out.txt 2>err.txt
status=$?
[ "$status" -eq 0 ] && [ "$(tr '\n' ' ' < out.txt)" = "1 " ] ||
  { say "--typed: exit status $status, output:"; cat out.txt err.txt; }
"$runner" --typed -e '=1' </dev/null >out.txt 2>err.txt
status=$?
[ "$status" -eq 2 ] || say "--typed with -e: exit status $status, expected 2"

# --max-errors ends a runaway loop after that many error lines, with status 1 even where
# error lines do not count, and says why; off a terminal every report is shown.
printf ':DO,1\n=1/0\n.\n' >runaway.osl
"$runner" --no-error-status --max-errors 5 runaway.osl </dev/null >out.txt 2>err.txt
status=$?
[ "$status" -eq 1 ] || say "--max-errors: exit status $status, expected 1"
[ "$(grep -c 'Деление на ноль' out.txt)" -eq 5 ] && [ "$(tail -1 out.txt)" = "! Выполнение прервано" ] ||
  { say "--max-errors: output:"; cat out.txt; }
[ "$(grep -c 'runaway.osl:2: ! Деление на ноль' err.txt)" -eq 5 ] &&
  [ "$(tail -1 err.txt)" = "orsel-run: stopped after 5 error lines (--max-errors)" ] ||
  { say "--max-errors: standard error:"; cat err.txt; }
for wrong in 0 -3 x 2y ""; do
  "$runner" --max-errors "$wrong" runaway.osl </dev/null >/dev/null 2>&1
  status=$?
  [ "$status" -eq 2 ] || say "--max-errors '$wrong': exit status $status, expected 2"
done

# A statement in an -e line after a FILE is kept, not run (the file's end closed the program
# block): standard error says so.
printf '=1\n' >one.osl
"$runner" one.osl -e '=2' -e ':IF,1' >out.txt 2>err.txt
[ "$(cat out.txt)" = "1" ] || { say "-e after FILE: output:"; cat out.txt; }
[ "$(grep -c '^orsel-run: -e:1: warning: this statement is kept, not run' err.txt)" -eq 1 ] &&
  [ "$(wc -l < err.txt)" -eq 1 ] || { say "-e after FILE: standard error:"; cat err.txt; }

# A folder is called a folder (no stale error of an earlier call).
"$runner" . 2>err.txt
status=$?
[ "$status" -eq 1 ] && [ "$(cat err.txt)" = "orsel-run: cannot read '.': it is a folder" ] ||
  { say "a folder: exit status $status, standard error:"; cat err.txt; }

# SHELL's program gets none of the runner's streams: the pipeline ends with the script, while
# the program runs on in a session of its own, its streams on /dev/null.
start=$(date +%s)
"$runner" -e '=SHELL,"sleep 30"' | cat >pid.txt
elapsed=$(( $(date +%s) - start ))
started=$(cat pid.txt)
[ "$elapsed" -lt 10 ] || say "SHELL: the pipeline waited ${elapsed}s for the started program"
if [ -n "$started" ] && [ -d "/proc/$started" ]; then
  for fd in 0 1 2; do
    [ "$(readlink "/proc/$started/fd/$fd")" = /dev/null ] || say "SHELL: fd $fd is $(readlink "/proc/$started/fd/$fd")"
  done
  [ "$(ps -o sid= -p "$started" | tr -d ' ')" = "$started" ] || say "SHELL: not in a session of its own"
else
  say "SHELL: the started program ($started) is not running"
fi
exit $fail
