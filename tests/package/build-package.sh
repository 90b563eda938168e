#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Makes the Debian package from an already built build folder and unpacks it the way dpkg
# would install it:  build-package.sh BUILD_DIR OUT_DIR
# leaves OUT_DIR/orsel_VERSION_ARCH.deb and OUT_DIR/root/usr/... (dpkg -x).
set -euo pipefail
build=$1 out=$2
rm -rf "$out"
mkdir -p "$out"
if ! (cd "$build" && cpack -G DEB -B "$out") > "$out/cpack.log" 2>&1; then
  cat "$out/cpack.log"
  exit 1
fi
debs=("$out"/orsel_*.deb)
[ -f "${debs[0]}" ] || { echo "cpack made no orsel_*.deb"; cat "$out/cpack.log"; exit 1; }
dpkg-deb --info "${debs[0]}"
dpkg -x "${debs[0]}" "$out/root"
