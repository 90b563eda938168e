#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Runs clang-tidy with the repository's .clang-tidy over every source file of the project
# (window, tests, benchmarks and the fuzz target included) and prints each finding once, then
# a count per check. Exit status 1 when there are findings.
#   bash scripts/tidy.sh [FILE-REGEX]     e.g. bash scripts/tidy.sh 'fuzz/|bench/'
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

missing=()
for p in clang clang-tidy libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# A clang build with the fuzz target, so that every file has its compile command; built once
# because the window's sources include files that Qt's tools generate.
cmake -S . -B build-tidy -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
  -DORSEL_FUZZ=ON >/dev/null
cmake --build build-tidy -j"${JOBS:-$(nproc)}" >/dev/null

files=$(python3 - "$root" "${1:-.}" <<'PY'
import json, re, sys
root, pattern = sys.argv[1], re.compile(sys.argv[2])
for entry in json.load(open("build-tidy/compile_commands.json")):
    name = entry["file"]
    if name.startswith(root + "/") and "_autogen" not in name and pattern.search(name[len(root) + 1:]):
        print(name)
PY
)
log=build-tidy/tidy.log
# shellcheck disable=SC2086
run-clang-tidy -p build-tidy -j "${JOBS:-$(nproc)}" -quiet $files >"$log" 2>&1 || true
findings=$(sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E "^$root/.*: warning: " | sed "s|^$root/||" | sort -u || true)
if [ -z "$findings" ]; then
  echo "clang-tidy: no findings"
  exit 0
fi
echo "$findings"
echo
echo "$findings" | grep -oE '\[[a-z0-9.,-]+\]$' | sort | uniq -c | sort -rn
echo "clang-tidy: $(echo "$findings" | wc -l) findings"
exit 1
