#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# A release build refuses the placeholder maintainer and homepage, and takes real ones:
#   release-settings.sh SOURCE_DIR OUT_DIR
# (configure only, without the tests and benchmarks).
set -euo pipefail
source=$1 out=$2
rm -rf "$out"
mkdir -p "$out"
trap 'rm -rf "$out"' EXIT
failures=0
configure() {  # NAME CMAKE_OPTIONS...
  local name=$1
  shift
  cmake -S "$source" -B "$out/$name" -DORSEL_TESTS=OFF -DORSEL_BENCH=OFF -DORSEL_RELEASE=ON "$@" \
    > "$out/$name.log" 2>&1
}
for setting in "ORSEL_MAINTAINER=Orsel developers <orsel@example.org>" "ORSEL_HOMEPAGE=https://orsel.example.org/"; do
  name=placeholder-${setting%%=*}
  if configure "$name" -DORSEL_MAINTAINER="Release Team <release@orsel.test>" \
    -DORSEL_HOMEPAGE=https://orsel.test/ -D"$setting"; then
    echo "FAIL: a release build took ${setting}"; failures=$((failures + 1))
  elif ! grep -q "${setting%%=*} is the placeholder" "$out/$name.log"; then
    echo "FAIL: the release build failed otherwise:"; tail -5 "$out/$name.log"; failures=$((failures + 1))
  fi
done
if ! configure real -DORSEL_MAINTAINER="Release Team <release@orsel.test>" -DORSEL_HOMEPAGE=https://orsel.test/; then
  echo "FAIL: a release build with real settings:"; tail -5 "$out/real.log"; failures=$((failures + 1))
else
  grep -q '<id>test.orsel</id>' "$out/real/package/test.orsel.metainfo.xml" ||
    { echo "FAIL: the metainfo's id does not follow the homepage"; failures=$((failures + 1)); }
  zcat "$out/real/package/changelog.gz" | grep -q -F -- ' -- Release Team <release@orsel.test>  ' ||
    { echo "FAIL: the changelog does not name the maintainer"; failures=$((failures + 1)); }
fi
[ "$failures" -eq 0 ] || exit 1
echo "release settings: all passed"
