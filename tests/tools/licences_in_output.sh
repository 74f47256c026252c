#!/usr/bin/env bash
# What a cross build hands out carries every licence it owes: the project's LICENSE, and for
# every static library the target's programs link (each archive in the lib/ folder of the
# libraries it was built with, and the compiler's runtime) a line of tools/libs/licences.tsv
# whose licence texts are in the output's licences/ folder and named in its list; every
# LGPL one has its source beside the program, exactly as fetched (the files its .dsc lists,
# with their checksums), with the recipe it was built by. Reads the outputs the builds
# already made; builds nothing.
#
# usage: licences_in_output.sh windows|web
#   windows: build-windows/vantle-<version>-windows-x64.zip and its -sources.zip
#   web:     build-web/ (and the page's link to its licence list)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
target="${1:?usage: licences_in_output.sh windows|web}"
status=0
fail() { echo "FAIL: $*"; status=1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$2"; }
case "$target" in
    windows)
        build="$root/build-windows"
        libs="$(cache_value VANTLE_WINDOWS_LIBS "$build/CMakeCache.txt")"
        version="$(cache_value CMAKE_PROJECT_VERSION "$build/CMakeCache.txt")"
        zip="$build/vantle-$version-windows-x64.zip"
        (cd "$work" && cmake -E tar xf "$zip")
        # One folder at the top, named by the version, as a viewer unpacks it.
        tops="$(ls -A "$work")"
        [ "$tops" = "vantle-$version" ] || fail "the zip's top level is not one folder vantle-$version: $tops"
        out="$work/vantle-$version"
        sources_zip="$build/vantle-$version-windows-x64-sources.zip"
        if [ -f "$sources_zip" ]; then
            mkdir "$work/sources" && (cd "$work/sources" && cmake -E tar xf "$sources_zip")
        fi
        sources="$work/sources/vantle-$version-sources"
        ;;
    web)
        out="$root/build-web"
        libs="$(cache_value VANTLE_WEB_LIBS "$root/build-web-obj/CMakeCache.txt")"
        sources="$out/sources"
        grep -q 'href="licences/README.txt"' "$out/index.html" || fail "the page has no link to licences/README.txt"
        ;;
    *) echo "usage: licences_in_output.sh windows|web" >&2; exit 2 ;;
esac
[ -f "$libs/complete" ] || { echo "FAIL: no libraries at '$libs'"; exit 1; }

# The project's own licence, its text as LICENSE has it (line ends aside).
if ! diff -q <(tr -d '\r' <"$out/LICENSE.txt") "$root/LICENSE" >/dev/null 2>&1; then
    fail "LICENSE.txt is missing or differs from LICENSE"
fi

rows="$(bash "$root/tools/libs/licences.sh" rows "$target")"
# Every archive linked is claimed by a line of the table.
for archive in "$libs"/lib/*.a; do
    name="$(basename "$archive")"
    awk -F'\t' -v a="$name" '{ n = split($4, x, " "); for (i = 1; i <= n; i++) if (x[i] == a) found = 1 }
        END { exit !found }' <<<"$rows" || fail "$name is linked into the $target build but has no line in tools/libs/licences.tsv"
done

# Every line's texts are in the output and named in its list.
while IFS=$'\t' read -r folder name _ _ texts licence; do
    [ -d "$out/licences/$folder" ] || { fail "no licences/$folder/ ($name)"; continue; }
    grep -q "^  $folder/ " "$out/licences/README.txt" || fail "licences/README.txt does not list $folder/"
    for text in ${texts//,/ }; do
        if [ "$text" = built ]; then
            expected=$(cd "$libs/licences/$folder" && ls)
        else
            expected="$(basename "$text")"
        fi
        for file in $expected; do
            [ -s "$out/licences/$folder/$file" ] || fail "licences/$folder/$file is missing or empty ($name)"
        done
    done
    echo "licence: $folder ($licence): $(ls "$out/licences/$folder" | tr '\n' ' ')"
done <<<"$rows"

# Every LGPL library's source beside the program: each file its .dsc lists, checksum and all,
# and the recipe it was built by as this tree has it.
for folder in $(bash "$root/tools/libs/licences.sh" lgpl "$target"); do
    dsc="$(ls "$sources/$folder"/*.dsc 2>/dev/null | head -n 1 || true)"
    if [ -z "$dsc" ]; then
        fail "no source of the LGPL library $folder beside the $target build"
        continue
    fi
    listed=$(awk '/^Checksums-Sha256:/ { on = 1; next } /^[^ ]/ { on = 0 } on && NF == 3 { print $1 "  " $3 }' "$dsc" |
        grep -v '\.asc$')
    (cd "$(dirname "$dsc")" && sha256sum --quiet -c - <<<"$listed") || fail "the source of $folder is not what its .dsc lists"
    recipe="$(grep -lx "lib_source=$folder" "$root"/tools/libs/*.sh | head -n 1)"
    cmp -s "$recipe" "$sources/vantle/tools/libs/$(basename "$recipe")" || fail "the recipe of $folder is not beside its source"
    grep -q "$folder/" "$sources/README.txt" || fail "the sources' README.txt does not name $folder/"
    echo "source: $folder: $(cd "$(dirname "$dsc")" && ls | tr '\n' ' ')"
done
exit $status
