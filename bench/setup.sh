#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Installs the peers that bench/compare.py measures Orsel against (only those missing): Tcl,
# Lua 5.4 and bwBASIC from Debian, and python3 to run the script. Not needed to build or test.
set -euo pipefail

packages=(python3 tcl lua5.4 bwbasic)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
