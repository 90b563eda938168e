#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Writers that save into one settings file at the same time never see a save fail because the
# others hold the lock: eight processes each save 150 times, and every SAVEREG gives 1. The
# file holds one of the values saved last.
set -u
runner=$1
writers=${2:-8}
saves=${3:-150}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config
cat > "$work/save.osl" <<OSL
i=0
failed=0
:DO,i<$saves
r=(SAVEREG,"contention","main","key",i)
:IF,r<1
failed=failed+1
.
i=i+1
.
=failed
OSL
pids=()
for w in $(seq 1 "$writers"); do
  timeout 120 "$runner" "$work/save.osl" >"$work/out.$w" 2>&1 </dev/null &
  pids+=($!)
done
wait "${pids[@]}"
fail=0
for w in $(seq 1 "$writers"); do
  [ "$(cat "$work/out.$w")" = 0 ] || { echo "writer $w: failed saves: $(cat "$work/out.$w")"; fail=1; }
done
value=$(printf '=GETREG,"contention","main","key"\n' | "$runner" -)
[ "$value" = $((saves - 1)) ] || { echo "the file holds '$value', not $((saves - 1))"; fail=1; }
[ ! -e "$XDG_CONFIG_HOME/orsel/settings.ini.lock" ] || { echo "a lock file was left"; fail=1; }
exit $fail
