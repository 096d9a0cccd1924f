# The table of the stream tests, sourced: row NAME EXIT STDERR FILES SNIPPET
# runs SNIPPET in a folder of its own below $work and checks its exit code,
# the whole of its standard error, and the names of the files it leaves,
# none more. An entry NAME=KIND:ARG of FILES is checked further by the
# test's own check_file PATH KIND ARG, which prints what is wrong, if
# anything. Each failed row is told, and counted in $failures, which the
# test sets; $n counts the rows.

n=0
row() { # NAME EXIT STDERR FILES SNIPPET
    local name=$1 want_rc=$2 want_err=$3 files=$4 snippet=$5
    local dir=$work/rows/$((n += 1)) rc=0 why=() entry
    mkdir -p "$dir"
    (cd "$dir" && bash -c "$snippet" > /dev/null 2> "$work/row.err") || rc=$?
    [ "$rc" -eq "$want_rc" ] || why+=("exit $rc, want $want_rc")
    [ "$(cat "$work/row.err")" = "$want_err" ] || why+=("stderr '$(head -c 400 "$work/row.err")', want '$want_err'")
    local want_names=() got want
    for entry in $files; do want_names+=("${entry%%=*}"); done
    got=$(ls -A "$dir" | sort | tr '\n' ' ')
    want=$(printf '%s\n' "${want_names[@]}" | sed '/^$/d' | sort | tr '\n' ' ')
    [ "$got" = "$want" ] || why+=("files '$got', want '$want'")
    for entry in $files; do
        local file=$dir/${entry%%=*} check=${entry#*=} wrong
        [ "$check" = "$entry" ] && continue
        [ -e "$file" ] || [ -L "$file" ] || continue
        wrong=$(check_file "$file" "${check%%:*}" "${check#*:}")
        [ -z "$wrong" ] || why+=("${entry%%=*}: $wrong")
    done
    if [ ${#why[@]} -gt 0 ]; then
        echo "FAIL: $name:"
        printf '  %s\n' "${why[@]}"
        failures=$((failures + 1))
    fi
}
