#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Runs a test program in a private mount and network namespace with a /tmp of its own, so that
# an X server it starts (sway's XWayland takes the first free display from :0) meets no other
# test's, and tells it so in ORSEL_PRIVATE_NAMESPACE. Where no namespace can be had, runs it as
# it is.
#   in-private-namespace.sh [--keep DIR]... PROGRAM [ARG]...
# Each DIR under /tmp (a checkout or build folder there) stays reachable in the new /tmp.
keep=()
while [ "${1:-}" = --keep ]; do
  keep+=("$2")
  shift 2
done
if unshare -mn true 2>/dev/null; then
  # shellcheck disable=SC2016
  exec unshare -mn bash -c '
    set -e
    count=$1
    shift
    old=$(mktemp -d /run/orsel-old-tmp.XXXXXX)
    mount --bind /tmp "$old"
    mount -t tmpfs -o mode=1777 tmpfs /tmp
    for ((i = 0; i < count; i++)); do
      dir=$(realpath -m "$1")
      shift
      case "$dir" in
        /tmp/?*)
          top=${dir#/tmp/}
          top=${top%%/*}
          [ -d "/tmp/$top" ] && continue
          mkdir "/tmp/$top"
          chmod --reference="$old/$top" "/tmp/$top"
          mount --bind "$old/$top" "/tmp/$top"
          ;;
      esac
    done
    umount -l "$old"
    rmdir "$old"
    ORSEL_PRIVATE_NAMESPACE=1 exec "$@"' bash "${#keep[@]}" "${keep[@]}" "$@"
fi
exec "$@"
