#!/usr/bin/env bash
# build_package.sh SOURCE OUT [JOBS]: builds the Debian packages of the
# tree at SOURCE as a distribution would, from a clean copy of it in
# OUT/rollumo-VERSION (its tracked and new files, none of the build
# directories), with `dpkg-buildpackage -us -uc`. The .debs, .changes and
# the rest land in OUT; the log in OUT/build.log. Run again on the same OUT
# it builds the same copy once more.
set -euo pipefail
source=$(cd "$1" && pwd) out=$2 jobs=${3:-${JOBS:-$(nproc)}}
version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
tree=$out/rollumo-$version
if [ ! -d "$tree" ]; then
    mkdir -p "$tree"
    if git -C "$source" rev-parse --show-toplevel > /dev/null 2>&1; then
        (cd "$source" && git ls-files -z --cached --others --exclude-standard |
            xargs -0 -r sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
            tar --null -cf - -T -) | tar -xf - -C "$tree"
    else
        tar -C "$source" --exclude-vcs --exclude=./build --exclude='./build-*' --exclude='./obj-*' -cf - . |
            tar -xf - -C "$tree"
    fi
fi
# The caller's display and Qt settings are no part of a package build.
if ! (cd "$tree" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR \
        dpkg-buildpackage -us -uc -j"$jobs") > "$out/build.log" 2>&1; then
    tail -n 60 "$out/build.log"
    echo "build_package.sh: dpkg-buildpackage failed; the whole log is $out/build.log" >&2
    exit 1
fi
