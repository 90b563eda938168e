#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Two builds of one commit in two folders give byte-identical packages, with no
# SOURCE_DATE_EPOCH from the caller:  reproducible.sh SOURCE_DIR OUT_DIR
# The commit is the source folder's HEAD, cloned twice: into OUT_DIR/one/orsel, built in its
# build/, and into OUT_DIR/second-place/deeper/orsel, built in out/b/. Exit status 77 when the
# sources are no git checkout.
set -euo pipefail
source=$1 out=$2
commit=$(git -c safe.directory="$source" -C "$source" rev-parse HEAD 2>/dev/null) ||
  { echo "skipped: $source is no git checkout"; exit 77; }
unset SOURCE_DATE_EPOCH
jobs=$(nproc)
[ "$jobs" -le 4 ] || jobs=4  # as the test's PROCESSORS tell ctest
rm -rf "$out"
mkdir -p "$out"
trap 'rm -rf "$out/one" "$out/second-place"' EXIT

build() {  # CLONE BUILD_FOLDER PACKAGES_FOLDER
  git clone -q --shared --no-checkout "$source" "$1"
  git -C "$1" checkout -q --detach "$commit"
  local started=$SECONDS
  if ! { cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORSEL_TESTS=OFF -DORSEL_BENCH=OFF &&
         cmake --build "$2" -j"$jobs" && (cd "$2" && cpack -B "$3"); } > "$3.log" 2>&1; then
    tail -30 "$3.log"
    exit 1
  fi
  echo "built and packed in $2: $((SECONDS - started)) s"
}
build "$out/one/orsel" "$out/one/orsel/build" "$out/debs-one"
build "$out/second-place/deeper/orsel" "$out/second-place/deeper/orsel/out/b" "$out/debs-two"

failures=0
for deb in "$out"/debs-one/*.deb; do
  name=$(basename "$deb")
  if cmp -s "$deb" "$out/debs-two/$name"; then
    echo "identical: $name ($(sha256sum < "$deb" | cut -c1-16))"
  else
    echo "FAIL: $name differs between the two builds"
    for side in one two; do
      mkdir -p "$out/$side-$name" && dpkg-deb -R "$out/debs-$side/$name" "$out/$side-$name"
    done
    diff -r "$out/one-$name" "$out/two-$name" | head -20 || true
    failures=$((failures + 1))
  fi
done
[ "$(ls "$out"/debs-one/*.deb | wc -l)" -eq 2 ] || { echo "FAIL: not two packages"; failures=$((failures + 1)); }
[ "$failures" -eq 0 ] || exit 1
echo "reproducible: all passed"
