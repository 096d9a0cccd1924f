#!/usr/bin/env bash
# Every C++ source and header of the project, held to .clang-format:
# clang-format --dry-run -Werror names each line it would change.
#   tests/style/clang_format.sh [SOURCE_DIR]
# The files are found afresh, so a new folder is covered without a change
# here: in a git checkout, every tracked or new file that is not ignored
# (build trees are); elsewhere, every file outside the build trees (build*/,
# and obj-*/ where debhelper builds).
# Exits 77 (a skip to ctest) when clang-format 14 is not installed: other
# versions break lines differently.
set -euo pipefail
cd "${1:-$(dirname "$0")/../..}"

format=${CLANG_FORMAT:-$(command -v clang-format-14 || true)}
if [ -z "$format" ]; then
    echo "clang_format.sh: clang-format-14 not found: the format check is skipped" >&2
    exit 77
fi

if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
    mapfile -d '' files < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h')
else
    mapfile -d '' files < <(find . -mindepth 1 \( -name 'build*' -o -name 'obj-*' -o -name '.*' \) -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) \
        -print0)
fi
existing=()
for f in "${files[@]}"; do
    [ -f "$f" ] && existing+=("$f") # a deleted file git still lists
done
if [ ${#existing[@]} -eq 0 ]; then
    echo "clang_format.sh: no C++ sources found in $(pwd)" >&2
    exit 1
fi

if ! printf '%s\0' "${existing[@]}" | xargs -0 -n 40 -P 4 "$format" --style=file --dry-run -Werror; then
    echo "clang_format.sh: the files above are not formatted; run: clang-format-14 -i FILE..." >&2
    exit 1
fi
echo "clang_format.sh: ${#existing[@]} files formatted"
