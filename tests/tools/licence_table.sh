#!/usr/bin/env bash
# The table of built-in libraries (tools/libs/licences.tsv) keeps up with what the cross
# builds link, before any cross build runs: every library tools/libs/build.sh builds for a
# target has a line naming its recipe's source package and that target, no line names a
# target that does not build it, and README's licence table is the one the table makes.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
licences="$root/tools/libs/licences.sh"
status=0
fail() { echo "FAIL: $*"; status=1; }

for target in web windows; do
    libraries="$(sed -n "s/^ *$target) libraries=(\(.*\)) ;;/\1/p" "$root/tools/libs/build.sh")"
    [ -n "$libraries" ] || { fail "tools/libs/build.sh names no libraries for $target"; continue; }
    built=""
    for library in $libraries; do
        source="$(sed -n 's/^lib_source=//p' "$root/tools/libs/$library.sh")"
        built+="$source"$'\n'
        bash "$licences" rows "$target" | cut -f1 | grep -qxF "$source" ||
            fail "$library ($source) is built for $target but tools/libs/licences.tsv has no $target line for it"
    done
    # Lines of built libraries (not the compiler's runtime, archives "-") the target does not build.
    while IFS=$'\t' read -r folder _ _ archives _ _; do
        [ "$archives" = - ] && continue
        grep -qxF "$folder" <<<"$built" || fail "tools/libs/licences.tsv says $target links $folder, which it does not build"
    done < <(bash "$licences" rows "$target")
    echo "$target: $(bash "$licences" rows "$target" | cut -f1 | tr '\n' ' ')"
done

# README's table, as the licences' table makes it.
table="$(bash "$licences" markdown)"
[[ "$(cat "$root/README.md")" == *"$table"* ]] || fail "README's licence table is not what 'bash tools/libs/licences.sh markdown' prints"
exit $status
