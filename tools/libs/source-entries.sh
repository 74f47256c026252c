#!/usr/bin/env bash
# Writes apt source entries for Debian's source packages into FOLDER, derived from the
# machine's own apt sources: for every binary entry, a source entry with the same address,
# suites, components and key. The library builds fetch sources through an apt state of
# their own that reads only FOLDER, so the machine's apt setup is neither changed nor
# locked. Prints "updated" when a file changed (the caller then refreshes its lists).
#
# usage: source-entries.sh FOLDER
set -euo pipefail
folder="$1"
mkdir -p "$folder"
lists=()
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && lists+=("$f")
done
stanzas=""   # deb822 entries (.sources)
lines=""     # one-line entries (.list)
for f in "${lists[@]}"; do
    case "$f" in
        *.sources)
            # deb822 stanzas: each stanza whose Types has deb, as deb-src.
            stanzas+="$(awk -v RS= -v ORS='\n\n' '
                /(^|\n)Types:[^\n]*deb([ \t]|\n|$)/ && !/(^|\n)Enabled:[ \t]*no/ {
                    n = split($0, line, "\n"); s = ""
                    for (i = 1; i <= n; i++) {
                        if (line[i] ~ /^#/) continue
                        if (line[i] ~ /^Types:/) line[i] = "Types: deb-src"
                        s = s line[i] "\n"
                    }
                    printf "%s\n", s
                }' "$f")"$'\n'
            ;;
        *)
            while read -r line; do
                lines+="deb-src${line#deb}"$'\n'
            done < <(grep -E '^[[:space:]]*deb[[:space:]]' "$f" | sed 's/^[[:space:]]*//')
            ;;
    esac
done
changed=0
write() {  # name content
    local path="$folder/$1"
    if [ -z "${2//[[:space:]]/}" ]; then
        [ -f "$path" ] && { rm -f "$path"; changed=1; }
        return 0
    fi
    if [ ! -f "$path" ] || [ "$(cat "$path")" != "$(printf '%s' "$2")" ]; then
        printf '%s' "$2" > "$path"
        changed=1
    fi
}
write deb-src.sources "$stanzas"
write deb-src.list "$lines"
[ "$changed" -eq 0 ] || echo updated
