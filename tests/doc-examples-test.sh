#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Runs every example of a documentation page. Each ```osl block is a script: its "! expect:"
# lines are compared with what orsel-run prints, and an "! args:" line gives its options (as in
# tests/scripts). A block whose label (the last line before it) does not begin with "Wrong"
# must pass orsel-run --check without a warning; a block followed by a line that says
# "`orsel-run --check` reports this" must make the checker warn.
# Usage: doc-examples-test.sh ORSEL-RUN PAGE.md
set -u
runner=$(realpath "$1")
page=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# $work/N.osl for block N; $work/blocks lists "N LINE KIND WARNS" per block.
awk -v dir="$work" '
  inblock && /^```[[:space:]]*$/ { inblock = 0; close(file); after = n; next }
  inblock { print > file; next }
  /^```osl[[:space:]]*$/ {
      inblock = 1; n++; file = dir "/" n ".osl"; printf "" > file
      line[n] = NR + 1; kind[n] = (label ~ /^Wrong/) ? "wrong" : "right"; next
  }
  /[^[:space:]]/ {
      if (after && index($0, "`orsel-run --check` reports this")) warns[after] = 1
      after = 0; label = $0
  }
  END { for (i = 1; i <= n; i++) print i, line[i], kind[i], (warns[i] ? 1 : 0) > (dir "/blocks") }
' "$page"

blocks=0
failed=0
while read -r n line kind warns; do
  blocks=$((blocks + 1))
  dir="$work/run$n"
  mkdir -p "$dir/config"
  cp "$work/$n.osl" "$dir/example.osl"
  expected=$(sed -n -e 's/^! expect: \{0,1\}//p' "$dir/example.osl"; echo x); expected=${expected%x}
  args=$(sed -n 's/^! args: //p' "$dir/example.osl")
  eval "before=($args)"
  actual=$(cd "$dir" && XDG_CONFIG_HOME="$dir/config" timeout -s INT 20 "$runner" "${before[@]}" example.osl \
             </dev/null 2>/dev/null; echo x)
  actual=${actual%x}
  if [ "$actual" != "$expected" ]; then
    echo "$page:$line: the example prints otherwise (expected < > actual)"
    diff <(printf '%s' "$expected") <(printf '%s' "$actual")
    failed=1
  fi
  report=$(cd "$dir" && "$runner" --check example.osl 2>&1)
  status=$?
  if [ "$kind" = right ] && [ $status -ne 0 ]; then
    echo "$page:$line: a right example does not pass orsel-run --check:"
    echo "$report"
    failed=1
  fi
  if [ "$warns" = 1 ] && [ $status -ne 1 ]; then
    echo "$page:$line: the page says orsel-run --check reports this example, but it does not"
    failed=1
  fi
done < "$work/blocks"
if [ $blocks -eq 0 ]; then
  echo "$page: no examples found"
  exit 1
fi
echo "$blocks examples run"
exit $failed
