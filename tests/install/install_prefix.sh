#!/usr/bin/env bash
# `cmake --install` into an empty prefix: exactly the listed files and
# nothing outside the prefix; a valid launcher entry, metadata and manual
# pages; icons of the size their folder says; and both installed programs
# run from there without a display and without the build tree. With
# HARDENING=hardened the programs must carry Debian's protections (with
# hardened-clang, all but the fortified calls that Clang cannot make).
set -uo pipefail
build=$1 expected=$2 hardening=${3:-plain}
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install"; }
(cd "$prefix" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) > "$work/installed"
LC_ALL=C sort "$expected" | diff -u - "$work/installed" > "$work/diff" || fail "installed files differ from the list:$(printf '\n'; cat "$work/diff")"
while read -r file; do
    case $file in "$prefix"/*) ;; *) fail "installed outside the prefix: $file" ;; esac
done < "$build/install_manifest.txt"

entry=$prefix/share/applications/org.rollumo.Rollumo.desktop
out=$(desktop-file-validate "$entry" 2>&1) && [ -z "$out" ] || fail "desktop-file-validate: $out"
for key in Name GenericName Comment Exec Icon Keywords; do
    grep -q "^$key=." "$entry" || fail "the launcher entry has no $key"
done
grep -qx 'Categories=Game;ArcadeGame;' "$entry" || fail "the launcher entry's categories"
grep -qx 'Icon=org.rollumo.Rollumo' "$entry" || fail "the launcher entry's icon"
# The game's first window ends the launcher's busy cursor (Qt answers the
# startup notification).
grep -qx 'StartupNotify=true' "$entry" || fail "the launcher entry does not ask for startup notification"
# The launcher's menu of the game: its one action, the demo.
grep -qx 'Actions=demo;' "$entry" || fail "the launcher entry's actions"
action=$(awk '/^\[/ { on = ($0 == "[Desktop Action demo]"); next } on' "$entry")
[ "$action" = "$(printf 'Name=Watch a winning game\nExec=rollumo --demo')" ] || fail "the demo action: $action"

metainfo=$prefix/share/metainfo/org.rollumo.Rollumo.metainfo.xml
# Pedantic, with AppStream 0.16 (Debian 12) and 1.x alike, and no warning:
# only the capital letters of the id, which stays the launcher's and the
# window's app id; the note of each version on the developer tag of the
# other (the metadata has both forms); and, with 1.x, the homepage that
# the project has not: its validator lets that one warning be lowered to
# a note for a component without a homepage.
override=()
appstreamcli --version | grep -qE 'version: 0\.' || override=(--override=url-homepage-missing=info)
appstreamcli validate --pedantic --no-net "${override[@]}" "$metainfo" > "$work/as" 2>&1 ||
    fail "appstreamcli validate: $(cat "$work/as")"
grep -E '^[A-Z]: ' "$work/as" | grep -vE '^P: [^ ]+ cid-contains-uppercase-letter |^I: [^ ]+ (unknown-tag developer|developer-name-tag-deprecated|url-homepage-missing)$' &&
    fail "appstreamcli validate --pedantic finds more than the id's capitals"
summary=$(sed -n 's|^ *<summary>\(.*\)</summary>$|\1|p' "$metainfo")
[ "$summary" = "$(sed -n 's/^Comment=//p' "$entry")" ] || fail "the metadata's summary '$summary' is not the launcher's Comment"
grep -qE '<developer id="[a-z.]+">' "$metainfo" || fail "the metadata names no developer"
grep -qE '<display_length compare="ge">[0-9]+</display_length>' "$metainfo" || fail "the metadata has no display length"
grep -q '<control>keyboard</control>' "$metainfo" || fail "the metadata does not ask for a keyboard"
v=$("$prefix/bin/rollumo" --version) || fail "installed rollumo --version failed"
grep -q "<release version=\"${v#rollumo }\" date=\"[0-9-]*\"" "$metainfo" || fail "no release $v with a date in the metadata"

# Each page renders clean under groff's and man-db's own warnings, names
# every option its program's --help does, has the sections readers look
# for, and never breaks a word at a line's end, at any width.
section() { # PAGE NAME: the text of section NAME of the rendered PAGE
    awk -v want="$2" '/^[A-Z]/ { on = ($0 == want); next } on' "$1"
}
for page in man6/rollumo.6 man1/rollumo-sim.1; do
    program=$(basename "${page%.*}") file=$prefix/share/man/$page
    out=$(groff -man -ww -z "$file" 2>&1) && [ -z "$out" ] || fail "groff on $page: $out"
    out=$(MANWIDTH=80 man --warnings -l "$file" 2>&1 > /dev/null) && [ -z "$out" ] || fail "man --warnings on $page: $out"
    groff -man -Tascii -P-cbou "$file" > "$work/page" 2> /dev/null
    for option in $("$prefix/bin/$program" --help | grep -oE -- '--[a-z]+' | sort -u); do
        grep -qF -- "$option" "$work/page" || fail "$page does not explain $option"
    done
    headings=$(grep -E '^[A-Z][A-Z ]+$' "$work/page" | tr '\n' ',')
    [ "$headings" = "NAME,SYNOPSIS,DESCRIPTION,OPTIONS,EXIT STATUS,ENVIRONMENT,FILES,EXAMPLES,SEE ALSO," ] ||
        fail "$page's sections: $headings"
    section "$work/page" EXAMPLES | grep -qE -- '--verify' || fail "$page shows no --verify example"
    for width in $(seq 30 7 100); do
        groff -man -Tutf8 -rLL="${width}n" -P-cbou "$file" 2> /dev/null | grep -E -- '[[:alnum:]_.](-|‐|−)$' > "$work/broken" &&
            fail "$page at $width columns breaks a word: $(head -n 3 "$work/broken" | tr -s ' ')"
        MANWIDTH=$width MAN_KEEP_FORMATTING= man -l "$file" 2> /dev/null | grep -E -- '[[:alnum:]_.](-|‐|−)$' > "$work/broken" &&
            fail "man -l $page at $width columns breaks a word: $(head -n 3 "$work/broken" | tr -s ' ')"
    done
done
groff -man -Tascii -P-cbou "$prefix/share/man/man6/rollumo.6" > "$work/page" 2> /dev/null
# Every variable the game reads or sets for itself is explained.
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
set_by_game=$(grep -rhoE 'qputenv\("[A-Z_]+"' "$source_dir/qt" "$source_dir/app" | grep -oE '[A-Z_]{2,}' | sort -u)
for variable in DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR $set_by_game; do
    section "$work/page" ENVIRONMENT | grep -qE "^ +$variable\$" || fail "rollumo(6)'s ENVIRONMENT lacks $variable"
done
for control in Up Left Tab Shift+Tab Space Enter mouse; do
    section "$work/page" DESCRIPTION | grep -qw -- "$control" || fail "rollumo(6) does not name the control $control"
done
section "$work/page" EXAMPLES | grep -qE -- '--record .*' || fail "rollumo(6) shows no recording"
section "$work/page" EXAMPLES | grep -qE -- '--screenshot' || fail "rollumo(6) shows no screenshots"

for size in 16 22 24 32 48 64 128 256; do
    png=$prefix/share/icons/hicolor/${size}x${size}/apps/org.rollumo.Rollumo.png
    file "$png" | grep -q "PNG image data, $size x $size," || fail "icon $size: $(file -b "$png")"
done

# The installed programs, with no build tree to lean on.
for program in rollumo rollumo-sim; do
    readelf -d "$prefix/bin/$program" | grep -qE 'R(UN)?PATH' && fail "$program carries a library search path"
done
case $hardening in
hardened) "$here/check_hardening.sh" "$prefix/bin/rollumo" "$prefix/bin/rollumo-sim" || fail "the programs are not hardened" ;;
hardened-clang) "$here/check_hardening.sh" --no-fortify-check "$prefix/bin/rollumo" "$prefix/bin/rollumo-sim" ||
    fail "the programs are not hardened" ;;
esac
[[ $v =~ ^rollumo\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "installed rollumo --version: '$v'"
"$prefix/bin/rollumo-sim" --help > "$work/help" 2>&1 && head -n 1 "$work/help" | grep -q '^Usage: rollumo-sim' ||
    fail "installed rollumo-sim --help: $(head -n 2 "$work/help")"
# The game carries its demo: the whole Easy game, to the game-over window.
mkdir -m 700 "$work/runtime"
out=$(XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen "$prefix/bin/rollumo" --demo --speed 0 \
      --screenshot "$work/demo" 2>&1) && [ -z "$out" ] && [ -s "$work/demo-frmgameover.png" ] ||
    fail "installed rollumo --demo: $out"
printf 'click frmstart.cmdquit\n' | "$prefix/bin/rollumo-sim" - > "$work/played" 2>&1
grep -qx 'event: end' "$work/played" || fail "installed rollumo-sim did not play: $(head -n 3 "$work/played")"

[ "$failures" -eq 0 ] && echo "PASS" || exit 1
