#!/usr/bin/env bash
# in_chroot.sh ROOT BIND COMMAND...: runs COMMAND in the chroot ROOT with
# /proc, /dev and a /dev/shm of its own, and the folder BIND (unless it is
# empty) as /build, with a clean environment. The mounts live in a mount
# namespace of their own, so that nothing stays mounted when it ends.
set -euo pipefail
exec unshare --mount --propagation private -- sh -ec '
    root=$1 bind=$2; shift 2
    mount -t proc proc "$root/proc"
    mount --bind /dev "$root/dev"
    mount --bind /dev/pts "$root/dev/pts"
    mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
    if [ -n "$bind" ]; then mkdir -p "$root/build"; mount --bind "$bind" "$root/build"; fi
    exec chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 \
        DEBIAN_FRONTEND=noninteractive "$@"' sh "$@"
