#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Fails when an #include runs upward between the layers of the tree (docs/hacking.md draws
# them): console -> lsp -> check -> runner -> builtins -> values -> state, text and the platform
# interface; inside platform/, the system and the desktop module apart.
set -euo pipefail
cd "$(dirname "$0")/.."

# What each folder may include, besides itself.
declare -A allowed=(
  [state]="platform/System.h"
  [text]=""
  [values]="state text platform/System.h"
  [builtins]="values state text platform/System.h"
  [runner]="builtins values state text platform/System.h"
  [platform]="text"
  [check]="runner builtins values state text"
  [lsp]="check runner builtins values state text"
  [console]="lsp check runner builtins values state text platform"
)

status=0
for layer in "${!allowed[@]}"; do
  [ -d "$layer" ] || continue
  while IFS=: read -r file line include; do
    target=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"$include")
    case "$target" in */*) ;; *) continue ;; esac  # generated or local headers
    top=${target%%/*}
    ok=0
    [ "$top" = "$layer" ] && ok=1
    for entry in ${allowed[$layer]}; do
      if [ "$entry" = "$top" ] || [ "$entry" = "$target" ]; then ok=1; fi
    done
    if [ $ok -eq 0 ]; then
      echo "$file:$line: $layer/ may not include \"$target\""
      status=1
    fi
  done < <(grep -rn --include='*.h' --include='*.cpp' '^#include "' "$layer" || true)
done
# Inside platform/: the interfaces at its top include no room; the system (posix/) and the
# desktop module (desktop/) are built into different binaries and never include each other.
declare -A room_allowed=(
  [platform]="platform/System.h platform/Desktop.h platform/KeyNotation.h"
  [platform/posix]="platform/posix"
  [platform/desktop]="platform/desktop"
)
while IFS=: read -r file line include; do
  target=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"$include")
  case "$target" in platform/*) ;; *) continue ;; esac
  room=$(dirname "$file")
  case "$room" in platform/posix*) room=platform/posix ;; platform/desktop*) room=platform/desktop ;; esac
  ok=0
  for entry in ${room_allowed[platform]} ${room_allowed[$room]:-}; do
    case "$target" in "$entry" | "$entry"/*) ok=1 ;; esac
  done
  if [ $ok -eq 0 ]; then
    echo "$file:$line: $room/ may not include \"$target\""
    status=1
  fi
done < <(grep -rn --include='*.h' --include='*.cpp' '^#include "' platform || true)

[ $status -eq 0 ] && echo "layers: every include points down"
exit $status
