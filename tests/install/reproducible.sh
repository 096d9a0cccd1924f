#!/usr/bin/env bash
# reproducible.sh [SOURCE]: builds the Debian packages of the tree twice,
# one build after the other from the same clean copy, and compares every
# .deb byte for byte; where two differ it names the files inside that do.
# It also looks for the copy's path in the packaged programs. Takes a few
# minutes, so ./dev.sh test does not run it. Exit 0 when all agree.
set -uo pipefail
source=${1:-$(dirname "$0")/../..}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

for build in 1 2; do
    start=$SECONDS
    "$here/build_package.sh" "$source" "$work" || exit 1
    mkdir "$work/build$build"
    mv "$work"/*.deb "$work/build$build"/
    echo "build $build: $(cd "$work/build$build" && ls | tr '\n' ' ')($((SECONDS - start)) s)"
done
echo "SOURCE_DATE_EPOCH from debian/changelog: $(dpkg-parsechangelog -l "$source/debian/changelog" -S Timestamp)"

for deb in "$work"/build1/*.deb; do
    name=$(basename "$deb") other=$work/build2/$(basename "$deb")
    if cmp -s "$deb" "$other"; then
        echo "identical: $name $(sha256sum < "$deb" | cut -c1-16)"
        continue
    fi
    echo "DIFFERENT: $name"
    failures=$((failures + 1))
    mkdir -p "$work/x1/$name" "$work/x2/$name"
    dpkg-deb -R "$deb" "$work/x1/$name" && dpkg-deb -R "$other" "$work/x2/$name"
    diff -rq "$work/x1/$name" "$work/x2/$name" | sed 's|^|  |'
done

# No trace of where the tree was built in what is shipped.
mkdir "$work/root"
for deb in "$work"/build1/*.deb; do dpkg-deb -x "$deb" "$work/root"; done
if grep -rl --binary-files=text -F "$work" "$work/root" > "$work/paths"; then
    echo "the build path $work is in: $(sed "s|$work/root||" "$work/paths" | tr '\n' ' ')"
    failures=$((failures + 1))
else
    echo "no file in the packages names the build path"
fi

[ "$failures" -eq 0 ] && echo "REPRODUCIBLE" || { echo "NOT REPRODUCIBLE"; exit 1; }
