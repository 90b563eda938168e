#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Runs one script test in a fresh temporary directory. Inside the script (UTF-8):
#   ! expect: TEXT         the next expected line of standard output ("! expect:" alone: empty)
#   ! stderr: TEXT         the next expected line of standard error
#   ! args: ...            orsel-run options placed before the script
#   ! args-after: ...      orsel-run arguments placed after the script
#   ! expect-status: N     the expected exit status (default 0)
# Files in a folder NAME.files beside NAME.osl are copied into the directory first.
set -u
runner=$1
script=$2
extract() { sed -n -e "s/^! $1: \{0,1\}//p" "$script"; echo x; }
expected=$(extract expect); expected=${expected%x}
expected_err=$(extract stderr); expected_err=${expected_err%x}
status_expected=$(sed -n 's/^! expect-status: //p' "$script")
args=$(sed -n 's/^! args: //p' "$script")
args_after=$(sed -n 's/^! args-after: //p' "$script")
work=$(mktemp -d)
out=$(mktemp -d)
trap 'rm -rf "$work" "$out"' EXIT
cp "$script" "$work/"
companions="${script%.osl}.files"
[ -d "$companions" ] && cp -r "$companions"/. "$work/"
cd "$work"
export XDG_CONFIG_HOME="$out/config"  # never the user's own settings
eval "before=($args)"
eval "after=($args_after)"
"$runner" "${before[@]}" "$(basename "$script")" "${after[@]}" </dev/null >"$out/stdout" 2>"$out/stderr"
status=$?
actual=$(cat "$out/stdout"; echo x); actual=${actual%x}
actual_err=$(cat "$out/stderr"; echo x); actual_err=${actual_err%x}
failed=0
if [ "$actual" != "$expected" ]; then
  echo "standard output differs for $script (expected < > actual)"
  diff <(printf '%s' "$expected") <(printf '%s' "$actual")
  failed=1
fi
if grep -q '^! stderr:' "$script" && [ "$actual_err" != "$expected_err" ]; then
  echo "standard error differs for $script (expected < > actual)"
  diff <(printf '%s' "$expected_err") <(printf '%s' "$actual_err")
  failed=1
fi
if [ "$status" != "${status_expected:-0}" ]; then
  echo "exit status $status, expected ${status_expected:-0}"
  failed=1
fi
if [ $failed -ne 0 ]; then echo "--- stderr:"; cat "$out/stderr"; fi
exit $failed
