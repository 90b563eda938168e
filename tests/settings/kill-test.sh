#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# A writer killed with SIGKILL at random moments never leaves a broken settings file: after
# each kill the file parses line by line, the settings written before the runs are all there
# unchanged, and the two settings the script writes in turn (a, then b, the same number) hold
# a state the script passed through: a = b or a = b + 1. The next run is not held up by the
# lock file the killed one left, and no file of the killed writers stays behind.
set -u
runner=$1
rounds=${2:-30}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config
settings=$XDG_CONFIG_HOME/orsel/settings.ini
fail=0

# Fifty settings around the ones that change, so that a torn file would lose some.
{
    echo 'k=0'
    echo ':DO,k<50'
    echo '=SAVEREG,"filler","keys","key"+k,"value of key "+k'
    echo 'k+ '
    echo '.'
} >"$work/fill.osl"
"$runner" "$work/fill.osl" >/dev/null

# Prints the fifty settings and then a and b, one a line.
{
    echo 'k=0'
    echo ':DO,k<50'
    echo '=GETREG,"filler","keys","key"+k'
    echo 'k+ '
    echo '.'
    echo '=GETREG,"kill","test","a","-1"'
    echo '=GETREG,"kill","test","b","-1"'
} >"$work/check.osl"
for k in $(seq 0 49); do echo "value of key $k"; done >"$work/filler.expected"

well_formed() {  # every line empty, a [section] or a key=value; the last line ended
    [ ! -s "$settings" ] && return 0
    [ "$(tail -c1 "$settings" | od -An -c | tr -d ' ')" = '\n' ] || return 1
    ! grep -Evq '^$|^\[[^]]*\]$|^[^=]+=' "$settings"
}

b=-1  # as GETREG reads a setting not written yet: the first writer may be killed before its first write
for round in $(seq "$rounds"); do
    start=$((b + 1))
    printf 'i=%d\n:DO,1\n=SAVEREG,"kill","test","a",i\n=SAVEREG,"kill","test","b",i\ni+ \n.\n' \
        "$start" >"$work/writer.osl"
    "$runner" "$work/writer.osl" >/dev/null 2>&1 &
    pid=$!
    sleep "$(printf '0.%03d' $((RANDOM % 60 + 5)))"
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null

    if ! well_formed; then
        echo "round $round: the settings file is broken:"
        cat -A "$settings"
        fail=1
        break
    fi
    "$runner" "$work/check.osl" >"$work/check.out"
    if ! head -n 50 "$work/check.out" | cmp -s - "$work/filler.expected"; then
        echo "round $round: settings written before were lost:"
        diff <(head -n 50 "$work/check.out") "$work/filler.expected" | head
        fail=1
        break
    fi
    a=$(sed -n 51p "$work/check.out")
    b=$(sed -n 52p "$work/check.out")
    if ! { [ "$a" -eq "$b" ] || [ "$a" -eq $((b + 1)) ]; } 2>/dev/null; then
        echo "round $round: a=$a b=$b is no state the writer passed through"
        fail=1
        break
    fi
    [ "$b" -ge $((start - 1)) ] || { echo "round $round: b went back to $b"; fail=1; break; }
done

# One more write as usual: the lock file of the last killed writer does not stop it, and what
# the killed writers left is cleared away.
"$runner" -e '=SAVEREG,"kill","test","done","1"' >"$work/last.out"
[ "$(cat "$work/last.out")" = 1 ] || { echo "the last write failed"; fail=1; }
left=$(ls -A "$XDG_CONFIG_HOME/orsel")
[ "$left" = settings.ini ] || { echo "files left in the folder:"; echo "$left"; fail=1; }
[ "$fail" -eq 0 ] && echo "$rounds kills, the last at a=$a b=$b"
exit $fail
