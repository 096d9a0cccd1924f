#!/usr/bin/env bash
# build_package.sh SOURCE OUT [JOBS]: builds the Debian packages of the
# tree at SOURCE as a distribution would, from its upstream tarball and a
# clean copy unpacked from it in OUT/rollumo-VERSION (upstream_tree.sh),
# with `dpkg-buildpackage -us -uc`. The .debs, .changes, the source package
# and the rest land in OUT; the log in OUT/build.log. Run again on the same
# OUT it builds the same copy once more.
set -euo pipefail
source=$(cd "$1" && pwd) out=$2 jobs=${3:-${JOBS:-$(nproc)}}
tree=$("$(dirname "$0")/upstream_tree.sh" "$source" "$out")
# The caller's display and Qt settings are no part of a package build.
if ! (cd "$tree" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR \
        dpkg-buildpackage -us -uc -j"$jobs") > "$out/build.log" 2>&1; then
    tail -n 60 "$out/build.log"
    echo "build_package.sh: dpkg-buildpackage failed; the whole log is $out/build.log" >&2
    exit 1
fi
