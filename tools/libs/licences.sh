#!/usr/bin/env bash
# The licences of what a build hands out, from the table tools/libs/licences.tsv.
#
# usage: licences.sh copy web|windows LIBS DEST [--crlf] [--sources NAME]
#            writes DEST/LICENSE.txt (the project's own), DEST/licences/<folder>/ with the
#            licence texts of each library the target links (LIBS: the prefix
#            tools/libs/build.sh printed) and DEST/licences/README.txt listing them and
#            naming NAME, where the LGPL libraries' source is; --crlf gives the two text
#            files Windows line ends
#        licences.sh list web|windows [NAME]   prints that list
#        licences.sh markdown             prints the table README carries (every target)
#        licences.sh lgpl web|windows     prints the folders whose source travels with the program
#        licences.sh rows web|windows     prints the target's lines of the table, comments left out
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
table="$here/licences.tsv"

# The table's lines for target $1 (every target when empty).
rows() {
    awk -F'\t' -v target="$1" '!/^#/ && NF && (target == "" || (" " $3 " ") ~ (" " target " "))' "$table"
}

list() {
    local folder name licence
    echo "Vantle is under the MIT licence: see LICENSE.txt beside this folder."
    echo
    echo "These libraries are built into the show's programs; each folder here holds the"
    echo "licence texts of one of them."
    if [ -n "$(rows "$1" | awk -F'\t' '$6 ~ /LGPL/')" ]; then
        echo "The source of those under the GNU Lesser General Public License, exactly as"
        echo "built, and what it takes to link the programs again with a changed one, are in"
        echo "${2:-the sources that come with the programs}."
    fi
    echo
    while IFS=$'\t' read -r folder name _ _ _ licence; do
        printf '  %-20s %s\n  %-20s %s\n\n' "$folder/" "$name" "" "$licence"
    done < <(rows "$1")
}

markdown() {
    local name targets licence
    echo "| library | licence | in |"
    echo "|---|---|---|"
    while IFS=$'\t' read -r _ name targets _ _ licence; do
        echo "| $name | $licence | ${targets// /, } |"
    done < <(rows "")
}

copy() {
    local target="$1" libs="$2" dest="$3" sources=""
    local folder name texts licence text
    local to_ends=(cat)
    shift 3
    while [ $# -gt 0 ]; do
        case "$1" in
            --crlf) to_ends=(sed 's/$/\r/'); shift ;;
            --sources) sources="$2"; shift 2 ;;
            *) echo "licences.sh: unknown option $1" >&2; exit 2 ;;
        esac
    done
    mkdir -p "$dest/licences"
    "${to_ends[@]}" "$root/LICENSE" >"$dest/LICENSE.txt"
    list "$target" "$sources" | "${to_ends[@]}" >"$dest/licences/README.txt"
    while IFS=$'\t' read -r folder name _ _ texts licence; do
        mkdir -p "$dest/licences/$folder"
        for text in ${texts//,/ }; do
            if [ "$text" = built ]; then
                cp "$libs/licences/$folder/." -r "$dest/licences/$folder/"
            else
                cp "$text" "$dest/licences/$folder/"
            fi
        done
    done < <(rows "$target")
}

case "${1:-}" in
    copy) [ $# -ge 4 ] || { echo "usage: licences.sh copy web|windows LIBS DEST [--crlf] [--sources NAME]" >&2; exit 2; }
          shift; copy "$@" ;;
    list) list "$2" "${3:-}" ;;
    markdown) markdown ;;
    lgpl) rows "$2" | awk -F'\t' '$6 ~ /LGPL/ { print $1 }' ;;
    rows) rows "$2" ;;
    *) echo "usage: licences.sh copy|list|markdown|lgpl|rows ..." >&2; exit 2 ;;
esac
