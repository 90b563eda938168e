# SPDX-License-Identifier: Apache-2.0
# Sourced by setup.sh: waits while another apt-get or dpkg (an unattended upgrade, a second
# setup) holds the package locks, instead of failing at once. apt and dpkg take them with
# fcntl(2), which only a program can test; without python3 the wait is left to apt's own lock
# timeout (DPkg::Lock::Timeout, given to every apt-get call).
#
# ORSEL_PACKAGE_LOCKS: the lock files, separated by blanks (for the test); by default dpkg's
# and apt's.
# ORSEL_PACKAGE_LOCK_WAIT: the most seconds to wait (default 600).

package_lock_wait=${ORSEL_PACKAGE_LOCK_WAIT:-600}
apt_lock_options=(-o "DPkg::Lock::Timeout=$package_lock_wait")

# Returns once no lock is held (or the wait is over: apt then says what holds it). Takes the
# command that runs a program as the locks' owner (sudo), if any, for locks only it may read.
wait_for_package_locks() {
  local locks
  read -r -a locks <<<"${ORSEL_PACKAGE_LOCKS:-/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock}"
  command -v python3 >/dev/null 2>&1 || return 0
  local said="" waited=0
  until "$@" python3 - "${locks[@]}" <<'PYTHON'
import fcntl, struct, sys
# Asks whether a lock is held (F_GETLK) without taking one: a lock taken here, however briefly,
# could make the other apt-get fail. struct flock: type, whence, start, length, pid.
layout = "hhqqi4x"
for path in sys.argv[1:]:
    try:
        with open(path, "rb") as lock:
            asked = struct.pack(layout, fcntl.F_WRLCK, 0, 0, 0, 0)
            held = struct.unpack(layout, fcntl.fcntl(lock, fcntl.F_GETLK, asked))[0]
            if held != fcntl.F_UNLCK:
                sys.exit(1)
    except OSError:
        continue  # missing, or not ours to read: apt's own timeout waits for it
PYTHON
  do
    if [ -z "$said" ]; then
      echo "Waiting for another apt-get or dpkg to finish (up to ${package_lock_wait}s) ..."
      said=1
    fi
    sleep 1
    waited=$((waited + 1))
    [ "$waited" -lt "$package_lock_wait" ] || return 0
  done
}
