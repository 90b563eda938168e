#!/usr/bin/env bash
# Runs a test program in a private mount and network namespace with a /tmp of its own, so that
# an X server it starts (sway's XWayland takes the first free display from :0) meets no other
# test's, and tells it so in ORSEL_PRIVATE_NAMESPACE. Where no namespace can be had, runs it as
# it is.
if unshare -mn true 2>/dev/null; then
  exec unshare -mn bash -c \
    'mount -t tmpfs -o mode=1777 tmpfs /tmp && ORSEL_PRIVATE_NAMESPACE=1 exec "$@"' bash "$@"
fi
exec "$@"
