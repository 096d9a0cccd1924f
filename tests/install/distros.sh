#!/usr/bin/env bash
# distros.sh SOURCE OUT [RELEASE...]: builds the Debian packages of the tree
# at SOURCE in a clean chroot of each Debian release (default: bookworm,
# trixie and sid), as each release's build machines would: its compiler
# with -Werror added, its Qt, debhelper and CMake, the build-time tests of
# debian/rules, then lintian --pedantic of that release, then the
# packages' autopkgtest (debian/tests) on them installed there. Prints one
# line per release and exits 1 when any of them failed.
#
# Each release's base system is bootstrapped once into DISTROS_CACHE
# (default /var/cache/rollumo-distros) and brought up to date on each run;
# a build runs on an overlay of it that is thrown away afterwards, so every
# build starts from the bare base and the build dependencies of
# debian/control alone. Downloaded packages stay in the cache. The mirror
# is this machine's own Debian mirror (DISTROS_MIRROR to choose another).
# What each build made and printed lands in OUT/RELEASE (build.log,
# lintian.log, the packages). Needs root, debootstrap and the network.
set -uo pipefail
source=$(cd "$1" && pwd) out=$(mkdir -p "$2" && cd "$2" && pwd)
shift 2
releases=("$@")
[ ${#releases[@]} -gt 0 ] || releases=(bookworm trixie sid)
here=$(cd "$(dirname "$0")" && pwd)
cache=${DISTROS_CACHE:-/var/cache/rollumo-distros}
jobs=${JOBS:-4}

[ "$(id -u)" -eq 0 ] || { echo "distros.sh: needs root (debootstrap, chroot and mounts)" >&2; exit 2; }
command -v debootstrap > /dev/null || { echo "distros.sh: debootstrap is not installed" >&2; exit 2; }

# The first plain Debian archive this machine's own sources name.
mirror() {
    local uri
    uri=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2> /dev/null |
        grep -oE 'https?://[^ ]+/debian/?( |$)' | grep -v security | head -n 1 | tr -d ' ')
    echo "${uri:-http://deb.debian.org/debian}"
}
mirror=${DISTROS_MIRROR:-$(mirror)}

# A mirror that serves a copy of the archive frozen at some date lets its
# Release files expire (sid's say so within a week); their signatures
# still hold, so apt is told to take them.
apt_settings='Acquire::Check-Valid-Until "false";
APT::Install-Recommends "false";
APT::Get::Assume-Yes "true";
Dpkg::Use-Pty "false";
Acquire::Retries "3";'

# RELEASE: bootstraps the release's base once, then brings it up to date
# and gives it lintian.
prepare_base() {
    local release=$1 root=$cache/$1/root
    if [ ! -x "$root/usr/bin/apt-get" ]; then
        rm -rf "$root.new"
        mkdir -p "$cache/$release"
        debootstrap --variant=buildd "$release" "$root.new" "$mirror" > "$cache/$release/debootstrap.log" 2>&1 ||
            { tail -n 5 "$cache/$release/debootstrap.log"; return 1; }
        mv "$root.new" "$root"
    fi
    echo "deb $mirror $release main" > "$root/etc/apt/sources.list"
    printf '%s\n' "$apt_settings" > "$root/etc/apt/apt.conf.d/90rollumo"
    cp /etc/resolv.conf "$root/etc/resolv.conf" 2> /dev/null || true
    "$here/in_chroot.sh" "$root" "" sh -c 'apt-get -q update && apt-get -q dist-upgrade && apt-get -q install lintian &&
        apt-get -q autoremove --purge && apt-get clean'
}

# RELEASE: the package build on an overlay of the release's base, as a
# user of its own; prints the release's line.
build_in() {
    local release=$1 base=$cache/$1/root run=$cache/$1/run dir=$out/$1
    rm -rf "$run" "$dir"
    mkdir -p "$run/upper" "$run/work" "$run/root" "$cache/$release/archives/partial" "$dir"
    "$here/upstream_tree.sh" "$source" "$dir" > /dev/null || { echo "$release: FAILED: no upstream tarball"; return 1; }
    local tree
    tree=$(basename "$(echo "$dir"/rollumo-*/)")
    # The build inside: the build dependencies, then dpkg-buildpackage as
    # the user "builder", then lintian, then the packages' autopkgtest on
    # them installed.
    cat > "$dir/build.sh" << EOF
set -e
useradd --create-home builder
chown -R builder: /build
cd /build/$tree
apt-get -q build-dep ./ > /build/build-dep.log 2>&1 || { tail -n 20 /build/build-dep.log; echo "no build dependencies"; exit 10; }
runuser -u builder -- env DEB_CXXFLAGS_APPEND=-Werror DEB_CFLAGS_APPEND=-Werror \
    dpkg-buildpackage -us -uc -j$jobs > /build/build.log 2>&1 || exit 11
runuser -u builder -- lintian --pedantic --display-info /build/rollumo_*.changes > /build/lintian.log 2>&1 ||
    [ \$? -eq 1 ] || exit 12
apt-get -q install autopkgtest > /build/autopkgtest.log 2>&1 || exit 13
autopkgtest /build/rollumo_*.deb /build/rollumo-tools_*.deb /build/$tree -- null >> /build/autopkgtest.log 2>&1 || exit 14
EOF
    unshare --mount --propagation private -- sh -ec '
        mount -t overlay overlay -o "lowerdir=$1,upperdir=$2/upper,workdir=$2/work" "$2/root"
        mount --bind "$3" "$2/root/var/cache/apt/archives"
        "$4/in_chroot.sh" "$2/root" "$5" sh /build/build.sh' sh "$base" "$run" "$cache/$release/archives" "$here" "$dir" \
        > "$dir/chroot.log" 2>&1
    local status=$?
    rm -rf "$run"
    case $status in
    0) ;;
    10) echo "$release: FAILED: apt-get build-dep (see $dir/build-dep.log)"; return 1 ;;
    11) # The compiler's errors, the failed tests and what they said, or else the end.
        { grep -E ': error: |^FAIL|\*\*\*Failed|Failed  |tests failed|^The following tests FAILED|^[[:space:]]+[0-9]+ - ' \
            "$dir/build.log" || tail -n 40 "$dir/build.log"; } | head -n 60 | sed "s/^/$release| /"
        echo "$release: FAILED: dpkg-buildpackage (see $dir/build.log)"; return 1 ;;
    12) echo "$release: FAILED: lintian did not run (see $dir/lintian.log)"; return 1 ;;
    13) echo "$release: FAILED: autopkgtest could not be installed (see $dir/autopkgtest.log)"; return 1 ;;
    14) grep -E '^[a-z0-9_.-]+: (PASS|FAIL)|^    ' "$dir/autopkgtest.log" | head -n 60 | sed "s/^/$release| /"
        echo "$release: FAILED: autopkgtest (see $dir/autopkgtest.log)"; return 1 ;;
    *) tail -n 20 "$dir/chroot.log"; echo "$release: FAILED: the chroot (see $dir/chroot.log)"; return 1 ;;
    esac
    local tests
    tests=$(grep -oE '100% tests passed, 0 tests failed out of [0-9]+' "$dir/build.log" | grep -oE '[0-9]+$')
    [ -n "$tests" ] || { echo "$release: FAILED: the build ran no tests (see $dir/build.log)"; return 1; }
    if grep -E '^(E|W): ' "$dir/lintian.log" | sed "s/^/$release| /" | grep .; then
        echo "$release: built, $tests tests passed, lintian FAILED (see $dir/lintian.log), autopkgtest passed"
        return 1
    fi
    echo "$release: built, $tests tests passed, lintian clean, autopkgtest passed"
}

failed=0
summary=()
for release in "${releases[@]}"; do
    echo "== $release: bringing the base up to date"
    if ! prepare_base "$release" > "$out/$release-base.log" 2>&1; then
        tail -n 20 "$out/$release-base.log"
        summary+=("$release: FAILED: its base system (see $out/$release-base.log)")
        failed=1
        continue
    fi
    echo "== $release: building"
    line=$(build_in "$release") || failed=1
    echo "$line" | sed '$d'
    summary+=("$(echo "$line" | tail -n 1)")
done
printf '%s\n' "${summary[@]}"
exit $failed
