#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The packages on a bare Debian 12: a debootstrap minbase tree made here, both .deb files
# installed into it with apt-get, and bare-system-checks.sh run in it. Needs root.
#   bare-system.sh OUT_DIR       (OUT_DIR as build-package.sh left it)
# The fresh minbase tree is kept as a tar in ORSEL_PACKAGE_CACHE (default
# ~/.cache/orsel-package-test) for the next run on this machine; without it, debootstrap makes
# it again. The archives are those apt on this machine uses for bookworm, its updates and its
# security fixes (ORSEL_DEBIAN_MIRROR: one archive of bookworm alone instead).
#
# Everything that runs in the tree runs in its own mount and PID namespaces, tied to this
# script's life: the mounts vanish and the tree's processes are killed however the script ends,
# killed included. Exit status 77: the test cannot run here (not root, no debootstrap).
set -euo pipefail
out=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
started=$SECONDS
if [ "$(id -u)" -ne 0 ]; then echo "skipped: debootstrap and chroot need root"; exit 77; fi
for tool in debootstrap unshare setpriv chroot; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
done

# Runs a command in new mount and PID namespaces that end with this script: setpriv makes
# unshare die with its parent, and unshare's child (the namespace's init) dies with unshare.
isolated() {
  setpriv --pdeathsig KILL -- unshare --mount --pid --fork --kill-child=KILL --propagation private -- "$@"
}

# apt's Debian 12 archives with main on this machine, as "URI SUITE" lines: bookworm first,
# then its updates and security suites, from one-line or deb822 sources.
debian_sources() {
  local file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    awk '$1 == "deb" && / main( |$)/ {
        for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { uri = $i; suite = $(i + 1); break }
        if (suite ~ /^bookworm(-updates|-security)?$/) print uri, suite }' "$file"
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk 'BEGIN { RS = ""; FS = "\n" }
      { uris = ""; suites = ""; components = ""
        for (i = 1; i <= NF; i++) {
          if ($i ~ /^URIs:/) uris = $i
          if ($i ~ /^Suites:/) suites = $i
          if ($i ~ /^Components:/) components = $i
        }
        if (components !~ / main( |$)/) next
        sub(/^URIs: */, "", uris); split(uris, u, " ")
        sub(/^Suites: */, "", suites); n = split(suites, s, " ")
        for (j = 1; j <= n; j++) if (s[j] ~ /^bookworm(-updates|-security)?$/) print u[1], s[j] }' "$file"
  done
}
sources=$(debian_sources | sort -k2,2 -u)
if [ -n "${ORSEL_DEBIAN_MIRROR:-}" ]; then sources="$ORSEL_DEBIAN_MIRROR bookworm"; fi
mirror=$(awk '$2 == "bookworm" { print $1; exit }' <<<"$sources")
[ -n "$mirror" ] || { echo "no bookworm archive among apt's sources"; exit 1; }
echo "archives: $(tr '\n' ' ' <<<"$sources")"

work=$out/bare-system
tree=$work/root
cleanup() { rm -rf "$work"; }
trap cleanup EXIT
rm -rf "$work"
mkdir -p "$work"

cache=${ORSEL_PACKAGE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/orsel-package-test}
cached=$cache/bookworm-minbase-amd64.tar
if [ -f "$cached" ] && mkdir -p "$tree" && tar -C "$tree" -xf "$cached" 2>"$work/tar.log"; then
  echo "minbase tree from the cache $cached ($((SECONDS - started)) s)"
else
  rm -rf "$tree"
  echo "making the minbase tree with debootstrap"
  if ! isolated debootstrap --variant=minbase bookworm "$tree" "$mirror" > "$work/debootstrap.log" 2>&1; then
    tail -30 "$work/debootstrap.log"
    exit 1
  fi
  echo "debootstrap took $((SECONDS - started)) s"
  # Kept only whole: written aside, then renamed.
  if mkdir -p "$cache" && tar -C "$tree" -cf "$cached.$$" . 2>/dev/null; then
    mv "$cached.$$" "$cached"
  else
    rm -f "$cached.$$"
  fi
fi

mkdir -p "$tree/packages"
cp "$out"/orsel-run_*.deb "$out"/orsel_*.deb "$tree/packages/"
cp "$here/bare-system-checks.sh" "$tree/packages/"
cp /etc/resolv.conf "$tree/etc/resolv.conf" 2>/dev/null || true
awk '{ print "deb", $1, $2, "main" }' <<<"$sources" > "$tree/etc/apt/sources.list"

# /dev and /proc as a system has them, mounted only inside the namespaces.
isolated bash -c '
  set -e
  tree=$1
  mount --rbind /dev "$tree/dev"
  mount -t proc proc "$tree/proc"
  mount -t tmpfs tmpfs "$tree/tmp"
  exec chroot "$tree" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    LC_ALL=C.UTF-8 DEBIAN_FRONTEND=noninteractive bash /packages/bare-system-checks.sh
' _ "$tree"
echo "bare system: $((SECONDS - started)) s"
