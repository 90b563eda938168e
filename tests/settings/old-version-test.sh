#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# This version and the one before it (QSettings, emulated by old-version-writer) write the
# same settings file at the same time, each its own keys: none of the writes gets lost, so the
# two keep to one lock.
set -u
runner=$1
old_writer=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config
settings=$XDG_CONFIG_HOME/orsel/settings.ini
mkdir -p "$XDG_CONFIG_HOME/orsel"
old_count=30
new_count=1000  # the old writer, waiting for the lock, takes about as long

"$old_writer" "$settings" old "$old_count" &
old_pid=$!
printf 'i=0\n:DO,i<%d\n=SAVEREG,"app","sec","new"+i,i\ni+ \n.\n' "$new_count" >"$work/new.osl"
"$runner" "$work/new.osl" >"$work/new.out"
new_status=$?
wait "$old_pid"
old_status=$?
fail=0
[ "$old_status" -eq 0 ] || { echo "the old writer failed ($old_status)"; fail=1; }
[ "$new_status" -eq 0 ] && ! grep -qv '^1$' "$work/new.out" ||
    { echo "this version failed a write:"; sort "$work/new.out" | uniq -c; fail=1; }

# Every key of both writers is in the file, read by this version.
printf 'i=0\n:DO,i<%d\n=GETREG,"app","sec","old"+i,"missing"\ni+ \n.\n' "$old_count" >"$work/check.osl"
printf 'i=0\n:DO,i<%d\n=GETREG,"app","sec","new"+i,"missing"\ni+ \n.\n' "$new_count" >>"$work/check.osl"
"$runner" "$work/check.osl" >"$work/check.out"
{ seq 0 $((old_count - 1)); seq 0 $((new_count - 1)); } >"$work/expected.out"
if ! cmp -s "$work/check.out" "$work/expected.out"; then
    echo "lost writes: $(grep -c missing "$work/check.out") of $((old_count + new_count))"
    fail=1
fi
exit $fail
