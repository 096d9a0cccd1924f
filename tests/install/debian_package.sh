#!/usr/bin/env bash
# `cpack -G DEB`: rollumo_VERSION_ARCH.deb in the games section, holding the
# prefix install's files under /usr (the programs in /usr/games, manual
# pages compressed) plus its copyright and changelog; Depends names the Qt
# libraries and the fonts; lintian finds no error and no warning.
set -uo pipefail
build=$1 expected=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" > "$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
version=$("$build/rollumo-sim" --version | cut -d' ' -f2)
deb=$work/rollumo_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { fail "no $(basename "$deb"): $(ls "$work")"; exit 1; }

sed -e 's|^bin/|games/|' -e 's|^share/man/.*|&.gz|' "$expected" > "$work/want"
printf '%s\n' share/doc/rollumo/copyright share/doc/rollumo/changelog.gz >> "$work/want"
sed 's|^|./usr/|' "$work/want" | LC_ALL=C sort > "$work/want.sorted"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | LC_ALL=C sort > "$work/have"
diff -u "$work/want.sorted" "$work/have" > "$work/diff" || fail "the package's files:$(printf '\n'; cat "$work/diff")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = rollumo ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
depends=$(field Depends)
for package in libqt6core6 libqt6gui6 libqt6widgets6 libstdc++6 libc6 \
               fonts-liberation2 fonts-dejavu-core fonts-opendin fonts-routed-gothic; do
    [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] || fail "Depends lacks $package: $depends"
done

lintian "$deb" > "$work/lintian" 2>&1
grep -E '^(E|W):' "$work/lintian" && fail "lintian has errors or warnings"

[ "$failures" -eq 0 ] && echo "PASS" || exit 1
