#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The checks beyond the ordinary test run: the whole test suite built with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/), and the libFuzzer target run for a bounded time from
# its seed corpus (build-fuzz/, clang). Both build with warnings as errors. A sanitizer report,
# a failing test or a fuzzer crash fails the script.
#
#   bash scripts/ci-extra.sh [asan] [fuzz]     (both when none is named)
#   FUZZ_SECONDS=60 (how long the fuzzer runs), JOBS=$(nproc) (parallel build and test jobs)
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${JOBS:-$(nproc)}
fuzz_seconds=${FUZZ_SECONDS:-60}
steps=("$@")
[ ${#steps[@]} -gt 0 ] || steps=(asan fuzz)

# The fuzzer's runtime comes with clang's compiler-rt package.
install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  echo "Installing: ${missing[*]}"
  local sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "$@"
}

# Any report ends the process with a failure. Leaks are reported too, less those of libraries
# outside the project (scripts/lsan-suppressions.txt).
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0

timed() {
  local started=$SECONDS
  "$@"
  echo "ci-extra: $1 took $((SECONDS - started)) s"
}

asan() {
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-O1 \
    -DORSEL_SANITIZE=ON -DORSEL_WERROR=ON -DORSEL_BENCH=OFF
  cmake --build build-asan -j"$jobs"
  ctest --test-dir build-asan -j"$jobs" --output-on-failure
}

fuzz() {
  install_missing clang libclang-rt-14-dev
  cmake -S . -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS=-O1 -DORSEL_FUZZ=ON -DORSEL_WERROR=ON \
    -DORSEL_WINDOW=OFF -DORSEL_TESTS=OFF -DORSEL_BENCH=OFF
  cmake --build build-fuzz -j"$jobs" --target orsel-fuzz-lines
  # New inputs go to a scratch corpus, so the seed corpus in the tree stays as it is; the
  # interpreter's files stay in the fuzzer's own scratch folder under TMPDIR.
  rm -rf build-fuzz/corpus build-fuzz/tmp
  mkdir -p build-fuzz/corpus build-fuzz/tmp build-fuzz/artifacts
  TMPDIR="$PWD/build-fuzz/tmp" build-fuzz/bin/orsel-fuzz-lines \
    -max_total_time="$fuzz_seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix=build-fuzz/artifacts/ -print_final_stats=1 \
    build-fuzz/corpus fuzz/corpus
}

for step in "${steps[@]}"; do
  case "$step" in
    asan | fuzz) timed "$step" ;;
    *)
      echo "ci-extra: unknown step '$step' (asan, fuzz)" >&2
      exit 2
      ;;
  esac
done
