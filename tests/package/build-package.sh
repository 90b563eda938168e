#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Makes the Debian packages from an already built build folder with one cpack run and unpacks
# them the way dpkg would install them:  build-package.sh BUILD_DIR OUT_DIR
# leaves OUT_DIR/orsel-run_VERSION_ARCH.deb and OUT_DIR/orsel_VERSION_ARCH.deb, each unpacked
# alone in OUT_DIR/PACKAGE/ (dpkg -x), and both together in OUT_DIR/root/usr/...
set -euo pipefail
build=$1 out=$2
rm -rf "$out"
mkdir -p "$out"
if ! (cd "$build" && cpack -B "$out") > "$out/cpack.log" 2>&1; then
  cat "$out/cpack.log"
  exit 1
fi
for package in orsel-run orsel; do
  debs=("$out/${package}"_*.deb)
  [ -f "${debs[0]}" ] || { echo "cpack made no ${package}_*.deb"; cat "$out/cpack.log"; exit 1; }
  dpkg-deb --info "${debs[0]}"
  dpkg -x "${debs[0]}" "$out/$package"
  dpkg -x "${debs[0]}" "$out/root"
done

# An archive to unpack anywhere is refused: its menu entries could not name the programs.
if (cd "$build" && cpack -G TGZ -B "$out/tgz") > "$out/tgz.log" 2>&1; then
  echo "cpack -G TGZ made an archive"; exit 1
fi
grep -q 'cpack makes only the Debian packages' "$out/tgz.log" || { cat "$out/tgz.log"; exit 1; }
rm -rf "$out/tgz"
