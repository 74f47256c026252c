#!/usr/bin/env bash
# Makes sure apt can fetch Debian source packages: for every binary entry of the
# machine's own apt sources that has no source twin, a source entry with the same
# address, suites and components is written to one file of ours. Prints "updated" when
# it wrote something (the caller then runs apt-get update).
set -euo pipefail
out=/etc/apt/sources.list.d/vantle-deb-src.sources
lists=()
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$out" ] && lists+=("$f")
done
entries=""
for f in "${lists[@]}"; do
    case "$f" in
        *.sources)
            # deb822 stanzas: copy each stanza whose Types has deb but not deb-src.
            entries+="$(awk -v RS= -v ORS='\n\n' '
                /(^|\n)Types:[^\n]*deb([ \t]|\n|$)/ && !/(^|\n)Types:[^\n]*deb-src/ && !/(^|\n)Enabled:[ \t]*no/ {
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
            # One-line entries: deb lines become deb-src lines unless the twin exists.
            while read -r line; do
                src="deb-src${line#deb}"
                grep -qxF "$src" "$f" || entries+="$src"$'\n'
            done < <(grep -E '^[[:space:]]*deb[[:space:]]' "$f" | sed 's/^[[:space:]]*//')
            ;;
    esac
done
[ -n "${entries//[[:space:]]/}" ] || exit 0
if [ -f "$out" ] && [ "$(cat "$out")" = "$(printf '%s' "$entries")" ]; then exit 0; fi
printf '%s' "$entries" > "$out"
echo updated
