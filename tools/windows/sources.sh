#!/usr/bin/env bash
# Writes the zip that travels beside the Windows zip: the source of every library built
# into the programs whose licence asks for it (the LGPL lines of tools/libs/licences.tsv),
# exactly as built: Debian's source package as tools/libs/build.sh fetched it; the project's
# own source as built, with the recipes and the build scripts; and a README.txt
# (tools/windows/SOURCES.txt) saying how to link the programs again with a changed library.
#
# usage: sources.sh LIBS VERSION ZIP
#   LIBS the prefix tools/libs/build.sh windows printed (its sources.tsv says where each
#   library's source was fetched)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
libs="$1" version="$2" zip="$3"
name="vantle-$version-sources"
stage="$(dirname "$zip")/sources"
rm -rf "$stage" "$zip"
mkdir -p "$stage/$name"

packages=""
for folder in $(bash "$root/tools/libs/licences.sh" lgpl windows); do
    entry="$(awk -F'\t' -v source="$folder" '$1 == source' "$libs/sources.tsv")"
    if [ -z "$entry" ]; then
        echo "sources.sh: $libs/sources.tsv does not say where the source of $folder is" >&2
        exit 1
    fi
    IFS=$'\t' read -r _ source_version fetched <<<"$entry"
    mkdir -p "$stage/$name/$folder"
    # The files apt fetched (the .dsc and the tarballs it lists), not the cache's own marks.
    find "$fetched" -maxdepth 1 -type f ! -name complete ! -name version \
        -exec cp {} "$stage/$name/$folder/" \;
    packages+="$(printf '  %-9s Debian'"'"'s source package %s %s' "$folder/" "$folder" "$source_version")"$'\n'
done

# The project's source as built: the files git knows or would add, else every file outside
# the build folders.
mkdir -p "$stage/$name/vantle"
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$root" && git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do [ -f "$file" ] && printf '%s\0' "$file"; done |
        xargs -0 cp --parents -t "$stage/$name/vantle/")
else
    (cd "$root" && find . -type f ! -path './build*' ! -path './.git/*' ! -path '*/node_modules/*' -print0 |
        xargs -0 cp --parents -t "$stage/$name/vantle/")
fi

awk -v version="$version" -v packages="$packages" '
    /^@PACKAGES@$/ { printf "%s", packages; next }
    { gsub(/@VERSION@/, version); print }' "$root/tools/windows/SOURCES.txt" |
    sed 's/$/\r/' >"$stage/$name/README.txt"
(cd "$stage" && cmake -E tar cf "$zip" --format=zip --mtime=2000-01-01 -- "$name")
