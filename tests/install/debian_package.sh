#!/usr/bin/env bash
# debian_package.sh SOURCE EXPECTED: `dpkg-buildpackage -us -uc` on a clean
# copy of the tree gives two packages: rollumo (games: the game in
# /usr/games, its page in section 6, launcher, icons, metadata) and
# rollumo-tools (utils: rollumo-sim and its page in section 1), each with
# the prefix install's files (EXPECTED) where Debian keeps them; the game
# Recommends qt6-wayland and does not need the tools; both programs are
# hardened; the source package is an upstream release's (3.0 (quilt));
# lintian --pedantic finds no error and no warning; the package
# build ran every test but those that need a display server, and exactly
# those were left out; the changelog's last entry is the release the programs
# and the metadata name.
set -uo pipefail
source=$1 expected=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$here/build_package.sh" "$source" "$work" "${PACKAGE_JOBS:-4}" || exit 1
version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
upstream=${version%-*}
arch=$(dpkg --print-architecture)
game=$work/rollumo_${version}_$arch.deb tools=$work/rollumo-tools_${version}_$arch.deb
for deb in "$game" "$tools"; do
    [ -f "$deb" ] || { fail "no $(basename "$deb"): $(cd "$work" && ls)"; exit 1; }
done

# The files: the prefix install split in two, under /usr, the game in
# /usr/games, the manual pages compressed, a copyright, changelog and
# lintian's overrides each.
contents() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ { print $6 }' | LC_ALL=C sort; }
want() { # PACKAGE FILE...: the listed files as that package holds them
    local package=$1; shift
    { printf '%s\n' "$@" share/doc/"$package"/copyright share/doc/"$package"/changelog.Debian.gz \
        share/lintian/overrides/"$package"; } |
        sed -e 's|^bin/rollumo$|games/rollumo|' -e 's|^share/man/.*|&.gz|' -e 's|^|./usr/|' | LC_ALL=C sort
}
mapfile -t listed < "$expected"
game_files=() tools_files=()
for file in "${listed[@]}"; do
    case $file in bin/rollumo-sim | share/man/man1/*) tools_files+=("$file") ;; *) game_files+=("$file") ;; esac
done
diff -u <(want rollumo "${game_files[@]}") <(contents "$game") > "$work/diff" ||
    fail "rollumo's files:$(printf '\n'; cat "$work/diff")"
diff -u <(want rollumo-tools "${tools_files[@]}") <(contents "$tools") > "$work/diff" ||
    fail "rollumo-tools' files:$(printf '\n'; cat "$work/diff")"

# An upstream release packaged: the source is 3.0 (quilt), its upstream
# tarball the tree without debian/.
dsc=$work/rollumo_$version.dsc
grep -qx 'Format: 3.0 (quilt)' "$dsc" || fail "the source package's format: $(grep '^Format' "$dsc")"
tar -tzf "$work/rollumo_$upstream.orig.tar.gz" | grep -q "^rollumo-$upstream/debian/" &&
    fail "the upstream tarball holds debian/"

field() { dpkg-deb -f "$1" "$2"; }
has() { [[ ", $1," == *", $2 "* || ", $1," == *", $2,"* ]]; }   # LIST PACKAGE
[ "$(field "$game" Section)" = games ] || fail "rollumo's Section: $(field "$game" Section)"
[ "$(field "$tools" Section)" = utils ] || fail "rollumo-tools' Section: $(field "$tools" Section)"
depends=$(field "$game" Depends)
for package in libqt6core6 libqt6gui6 libqt6widgets6 libstdc++6 libc6 \
               fonts-liberation2 fonts-dejavu-core fonts-opendin fonts-routed-gothic; do
    has "$depends" "$package" || fail "rollumo's Depends lacks $package: $depends"
done
for relation in Pre-Depends Depends Recommends; do
    has "$(field "$game" "$relation")" rollumo-tools && fail "rollumo's $relation names rollumo-tools"
done
has "$(field "$game" Recommends)" qt6-wayland || fail "rollumo's Recommends: $(field "$game" Recommends)"
[[ $(field "$tools" Depends) == *libqt6* ]] && fail "rollumo-tools needs Qt: $(field "$tools" Depends)"

mkdir "$work/root"
dpkg-deb -x "$game" "$work/root" && dpkg-deb -x "$tools" "$work/root"
"$here/check_hardening.sh" "$work/root/usr/games/rollumo" "$work/root/usr/bin/rollumo-sim" ||
    fail "the packaged programs are not hardened"

# The changelog names the release the programs and the metadata name.
sim_version=$("$work/root/usr/bin/rollumo-sim" --version | cut -d' ' -f2)
[ "$sim_version" = "$upstream" ] || fail "debian/changelog has $version, the programs $sim_version"
day=$(date -u -d "$(dpkg-parsechangelog -l "$source/debian/changelog" -S Date)" +%F)
grep -q "<release version=\"$upstream\" date=\"$day\"" "$work/root/usr/share/metainfo/org.rollumo.Rollumo.metainfo.xml" ||
    fail "the metadata has no release $upstream of $day, as debian/changelog has"

lintian --pedantic --display-info --display-experimental "$work"/rollumo_"${version}"_"$arch".changes > "$work/lintian" 2>&1
grep -v 'running with root privileges' "$work/lintian"
grep -qE '^(E|W):' "$work/lintian" && fail "lintian has errors or warnings"

# The tests the package build left out are exactly those that start a
# display server of their own, and this one; all the others ran and passed;
# the package's autopkgtest (debian/tests) runs those left out.
builddir=$(echo "$work"/rollumo-"$upstream"/obj-*)
{ read -r needs_display; read -r left_out; } < <(make -s -C "$work/rollumo-$upstream" -f debian/rules print-tests-left-out)
ctest --test-dir "$builddir" --show-only=json-v1 > "$work/tests.json"
python3 - "$work/tests.json" "$needs_display" "$left_out" "$source/debian/tests/display-servers" > "$work/x_tests" <<'PY' ||
import json, os, re, sys
tests = json.load(open(sys.argv[1]))["tests"]
declared, left_out = re.compile(sys.argv[2]), re.compile(sys.argv[3])
autopkgtest = open(sys.argv[4]).read()
def needs_display(test):
    scripts = [word for word in test.get("command", []) if word.endswith(".sh")]
    return any(re.search(r"\b(x_session|in_x_server)\.sh\b|\bXvfb\b|^weston ", open(s).read(), re.M) for s in scripts)
for test in tests:
    name = test["name"]
    if needs_display(test) and not declared.search(name):
        print("needs a display server but runs in the package build: " + name)
    elif declared.search(name) and not needs_display(test):
        print("left out as needing a display server, but needs none: " + name)
    # The package's own test runs each of them that runs an installed
    # program (not a test program of the build's) on the installed ones.
    command = test.get("command", [])
    installed = any(os.path.basename(w) in ("rollumo", "rollumo-sim") for w in command)
    for script in (w for w in command if w.endswith(".sh")):
        if declared.search(name) and installed and os.path.basename(script) not in autopkgtest:
            print("left out of the build, and not in debian/tests either: " + name)
print(f"total {len(tests)} left_out {sum(bool(left_out.search(t['name'])) for t in tests)}")
PY
    fail "cannot read the package build's tests"
grep -v '^total' "$work/x_tests" | while read -r line; do echo "FAIL: $line"; done
grep -qv '^total' "$work/x_tests" && failures=$((failures + 1))
read -r _ total _ left < <(grep '^total' "$work/x_tests")
ran=$(grep -oE '100% tests passed, 0 tests failed out of [0-9]+' "$work/build.log" | grep -oE '[0-9]+$')
[ "${ran:-0}" -eq $((total - left)) ] ||
    fail "the package build ran ${ran:-no} tests, want $((total - left)) of $total"
echo "the package build ran $ran of its $total tests; it left out $left (a display server, or this test)"

[ "$failures" -eq 0 ] && echo "PASS" || exit 1
