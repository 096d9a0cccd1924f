#!/usr/bin/env bash
# upstream_tree.sh SOURCE OUT: the upstream release of the tree at SOURCE
# and the source tree a package build wants: OUT/rollumo_VERSION.orig.tar.gz
# (VERSION being debian/changelog's without the Debian revision) holds the
# tree's tracked and new files but debian/ and the build directories, as
# `git archive` of the README gives once they are committed;
# OUT/rollumo-VERSION is that tarball unpacked, with SOURCE's debian/ added.
# Run again on the same OUT it keeps what is there. Prints the folder.
set -euo pipefail
source=$(cd "$1" && pwd) out=$(mkdir -p "$2" && cd "$2" && pwd)
version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
upstream=${version%-*}
tree=$out/rollumo-$upstream orig=$out/rollumo_$upstream.orig.tar.gz

files() { # the tree's files, NUL-separated, relative to SOURCE
    if git -C "$source" rev-parse --show-toplevel > /dev/null 2>&1; then
        (cd "$source" && git ls-files -z --cached --others --exclude-standard |
            xargs -0 -r sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done; true' sh) | LC_ALL=C sort -z
    else
        (cd "$source" && find . -path ./.git -prune -o -path './build*' -prune -o -path './obj-*' -prune \
            -o ! -type d -printf '%P\0') | LC_ALL=C sort -z
    fi
}
# The same tree gives the same tarball: names sorted, one owner, the
# release's date.
packed() { # the files of stdin, as a tar on stdout
    (cd "$source" && tar --null -T - --sort=name --owner=0 --group=0 --numeric-owner \
        --mtime="@$(dpkg-parsechangelog -l debian/changelog -S Timestamp)" --transform="s|^|rollumo-$upstream/|" -cf -)
}
if [ ! -f "$orig" ]; then
    files | grep -zv '^debian/' | packed | gzip -n > "$orig.new"
    mv "$orig.new" "$orig"
fi
if [ ! -d "$tree" ]; then
    tar -xzf "$orig" -C "$out"
    files | grep -z '^debian/' | packed | tar -xf - -C "$out"
fi
echo "$tree"
