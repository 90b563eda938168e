#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The desktop module's whole ABI is its entry point: nothing else may be exported.
# Usage: module-exports-test.sh liborsel-desktop.so
set -euo pipefail
exports=$(nm -D --defined-only "$1" | awk '{print $NF}' | sort)
if [ "$exports" != "OrselDesktopModule" ]; then
  echo "$1 exports $(wc -l <<<"$exports") symbols, not only OrselDesktopModule:"
  head -20 <<<"$exports"
  exit 1
fi
echo "$1 exports only OrselDesktopModule"
