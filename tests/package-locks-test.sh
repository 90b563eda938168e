#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# setup.sh waits while another program holds the package locks (as apt-get and dpkg take them,
# with fcntl), instead of failing at once; with the locks free it goes on without a word. The
# locks are files of the test's own.
set -u
source_tree=$1
work=$(mktemp -d)
holder=""
cleanup() {
  [ -n "$holder" ] && kill "$holder" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail=0
say() { echo "$*"; fail=1; }
touch "$work/lock-frontend" "$work/lock"
export ORSEL_PACKAGE_LOCKS="$work/lock-frontend $work/lock"
export ORSEL_PACKAGE_LOCK_WAIT=60
# shellcheck source=scripts/package-locks.sh
source "$source_tree/scripts/package-locks.sh"

# Free locks: no wait, nothing said.
said=$(wait_for_package_locks)
[ -z "$said" ] || say "free locks: it said '$said'"

# A holder of the second lock that lets go once told to (the file "go" appears).
python3 - "$work/lock" "$work/go" "$work/held" <<'PYTHON' &
import fcntl, os, sys, time
with open(sys.argv[1], "rb+") as lock:
    fcntl.lockf(lock, fcntl.LOCK_EX)
    open(sys.argv[3], "w").close()
    for _ in range(600):
        if os.path.exists(sys.argv[2]):
            break
        time.sleep(0.1)
PYTHON
holder=$!
for _ in $(seq 100); do [ -e "$work/held" ] && break; sleep 0.1; done
[ -e "$work/held" ] || say "the holder did not take the lock"
wait_for_package_locks >"$work/said" &
waiter=$!
sleep 2
kill -0 "$waiter" 2>/dev/null || say "it did not wait for the held lock"
touch "$work/go"
wait "$holder"
holder=""
wait "$waiter" || say "the wait failed"
grep -q "Waiting for another apt-get or dpkg to finish" "$work/said" || { say "it said:"; cat "$work/said"; }
exit $fail
