#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Settings on a full disk (a small tmpfs, filled up): SAVEREG and DELREG fail with 0, GETREG
# still gives the stored value, and once there is room again the value that failed does not
# turn up with the next write. Needs the right to mount (root); skipped otherwise.
set -u
runner=$1
work=$(mktemp -d)
disk=$work/disk
mkdir "$disk"
if ! mount -t tmpfs -o size=256k,mode=0700 orsel-full-disk "$disk" 2>"$work/mount.err"; then
    echo "skipped: cannot mount a tmpfs here ($(cat "$work/mount.err"))"
    rm -rf "$work"
    exit 77
fi
trap 'umount "$disk"; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$disk/config
settings=$XDG_CONFIG_HOME/orsel/settings.ini
fail=0

# Two settings, so that what is left after a DELREG still needs room.
[ "$("$runner" -e '=SAVEREG,"disk","t","k","old"' -e '=SAVEREG,"disk","t","keep","kept"')" = \
    "$(printf '1\n1')" ] || { echo "the first writes failed"; exit 1; }
dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null  # until the disk is full
[ "$(df --output=avail "$disk" | tail -n1 | tr -d ' ')" = 0 ] || { echo "disk not full"; exit 1; }

# One process throughout, so that whatever it keeps in memory is put to the test too.
"$runner" \
    -e '=SAVEREG,"disk","t","k","a new value that finds no room"' \
    -e '=GETREG,"disk","t","k"' \
    -e '=DELREG,"disk","t","k"' \
    -e '=GETREG,"disk","t","k","gone"' \
    -e "=KILL,\"$disk/filler\"" \
    -e '=SAVEREG,"disk","t","other","x"' \
    -e '=GETREG,"disk","t","k"' >"$work/out.txt" 2>&1
printf '0\nold\n0\nold\n1\n1\nold\n' >"$work/expected.txt"
if ! cmp -s "$work/out.txt" "$work/expected.txt"; then
    echo "printed (left) against expected (right):"
    diff "$work/out.txt" "$work/expected.txt"
    fail=1
fi
printf '[disk]\nt\\k=old\nt\\keep=kept\nt\\other=x\n' | cmp -s - "$settings" ||
    { echo "the file holds:"; cat "$settings"; fail=1; }
left=$(ls -A "$XDG_CONFIG_HOME/orsel")
[ "$left" = settings.ini ] || { echo "files left in the folder:"; echo "$left"; fail=1; }
exit $fail
