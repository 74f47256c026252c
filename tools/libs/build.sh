#!/usr/bin/env bash
# Builds the libraries a target platform's build of the show links, from Debian's source
# packages of the versions installed on this machine, and prints the prefix that holds them
# all (include/, lib/, licences/<source package>/, and sources.tsv: each library's source
# package, its version and the cache folder it was fetched into).
#
# usage: build.sh web|windows
#
# One recipe per library (tools/libs/<library>.sh) serves every target; the target's
# compilers and flags come from tools/libs/target-<target>.sh. Each library is kept in a
# cache folder of its own, named by its source version, the compiler's version and a hash
# of its recipe, the target settings and the folders of the libraries it is built on, so a
# changed recipe rebuilds that library alone and the rest are reused. The prefix printed is
# a folder of hard links to them, named by their folders.
#
# Builds from several checkouts may run at once: a library is built under a lock (flock) of
# its folder, so a second build of the same folder waits for the first and then uses it, and
# a half-built folder is cleared only by the next holder of its lock, never while its build
# runs. Sources are fetched through an apt state of the cache's own (source-entries.sh).
#
# VANTLE_LIBS_CACHE names the cache (default ${XDG_CACHE_HOME:-~/.cache}/vantle-libs);
# VANTLE_LIBS_JOBS the compile jobs (default 2).
set -euo pipefail
shopt -s inherit_errexit
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
target="${1:-}"
case "$target" in
    web) libraries=(zlib jpeg openmpt) ;;
    windows) libraries=(zlib jpeg png mpg123 openmpt sdl2 ffmpeg) ;;
    *) echo "usage: build.sh web|windows" >&2; exit 2 ;;
esac
cache="${VANTLE_LIBS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vantle-libs}"
jobs="${VANTLE_LIBS_JOBS:-2}"
root="$(cd "$here/../.." && pwd)"
mkdir -p "$cache/$target"

log() { echo "libs ($target): $*" >&2; }
version_of() { dpkg-query -W -f='${Version}' "$1"; }
hash_of() { sha256sum | cut -c1-12; }
# shellcheck source=tools/libs/cache.sh
source "$here/cache.sh"

# The target's compilers and flags; defines target_id (compiler and runtime versions).
# shellcheck source=/dev/null
source "$here/target-$target.sh"
target_hash="$(cat "$here/target-$target.sh" "${target_files[@]}" | hash_of)"

# ---- Sources ---------------------------------------------------------------------------

apt_dir="$cache/apt"
apt_options=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt_dir/sources"
             -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
             -o "APT::Sandbox::User=$(id -un)")

# Refreshes the cache's own apt lists of Debian's source packages.
refresh_sources() {
    (
        take_lock "$apt_dir.lock" "apt lists"
        mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
        bash "$here/source-entries.sh" "$apt_dir/sources" >/dev/null
        log "reading the lists of Debian's source packages"
        apt-get "${apt_options[@]}" -qq update >&2
        touch "$apt_dir/lists/complete"
    )
}

# The versions of source package $1 that can stand for the installed version $2, best
# first: that version itself, then the other revisions of its upstream version, newest first
# (a point release or a security update may have replaced it, and a suite's pool may lack
# its sources). The lists are refreshed once when they hold none.
source_candidates() {
    local source="$1" installed="$2" attempt versions
    for attempt in 1 2; do
        if [ "$attempt" -eq 2 ] || [ ! -f "$apt_dir/lists/complete" ]; then refresh_sources; fi
        versions="$(apt-cache "${apt_options[@]}" showsrc "$source" 2>/dev/null | sed -n 's/^Version: //p' |
            while read -r v; do [ "${v%-*}" = "${installed%-*}" ] && echo "$v"; done |
            sort -u | sort -r -V)"
        if [ -n "$versions" ]; then
            if grep -qxF "$installed" <<<"$versions"; then echo "$installed"; fi
            grep -vxF "$installed" <<<"$versions" || true
            return
        fi
    done
    log "no source of $source $installed (or of its upstream version) in the archive"
    return 1
}

# The files of source package $1 at version $2, checked against the checksums of its .dsc
# (which apt checked against the signed lists), in a folder of the cache; prints the .dsc.
# apt-get source may fail on a file that is not needed (an upstream signature missing from
# the archive), so what counts is that every other file the .dsc lists is there and right.
fetch_source() {
    local source="$1" version="$2" folder dsc
    folder="$cache/src/${source}_${version#*:}"
    dsc="$folder/${source}_${version#*:}.dsc"
    mkdir -p "$cache/src"
    (
        take_lock "$folder.lock" "source of $source"
        if [ -f "$folder/complete" ]; then
            [ -f "$folder/version" ] || echo "$version" >"$folder/version"
            exit 0
        fi
        rm -rf "$folder" && mkdir -p "$folder"
        log "fetching the source of $source $version"
        # What apt says is shown only when the .dsc did not come.
        (cd "$folder" && apt-get "${apt_options[@]}" -qq source --download-only "$source=$version" \
            >"$folder.log" 2>&1) || true
        if [ ! -f "$dsc" ]; then
            cat "$folder.log" >&2
            log "cannot fetch the source of $source $version"
            exit 1
        fi
        awk '/^Checksums-Sha256:/ { on = 1; next } /^[^ ]/ { on = 0 } on && NF == 3 { print $1 "  " $3 }' "$dsc" |
            grep -v '\.asc$' | (cd "$folder" && sha256sum --quiet -c -) >&2
        echo "$version" >"$folder/version"
        touch "$folder/complete"
    ) || return 1
    echo "$dsc"
}

# The version of source package $1 fetched before that stands for the installed version $2:
# that version itself, else the newest revision of its upstream version; empty when none.
fetched_version() {
    local source="$1" installed="$2" folder versions=""
    for folder in "$cache/src/${source}_${installed#*:}" "$cache/src/${source}_$(sed 's/^[0-9]*://; s/-[^-]*$//' <<<"$installed")"-*; do
        [ -f "$folder/complete" ] && [ -f "$folder/version" ] && versions+="$(cat "$folder/version")"$'\n'
    done
    if grep -qxF "$installed" <<<"$versions"; then echo "$installed"; return; fi
    grep -v '^$' <<<"$versions" | sort -r -V | head -n 1 || true
}

# Unpacks source package $1 (with Debian's patches) into folder $2.
unpack_source() {
    local dsc="$1" into="$2" folder
    folder="$(dirname "$dsc")"
    if [ "$lib_unpack" = dpkg-source ]; then
        dpkg-source -q -x "$dsc" "$into"
        return
    fi
    # The upstream tarball and Debian's, and the patches in their series, as dpkg-source
    # applies them; for a source whose .dsc lists a file the archive lacks.
    mkdir -p "$into"
    local orig debian patch
    orig="$(ls "$folder"/*.orig.tar.* | grep -v '\.asc$')"
    debian="$(ls "$folder"/*.debian.tar.*)"
    tar -xf "$orig" -C "$into" --strip-components=1
    tar -xf "$debian" -C "$into"
    if [ -f "$into/debian/patches/series" ]; then
        while read -r patch _; do
            case "$patch" in ''|'#'*) continue ;; esac
            patch -s -p1 -d "$into" < "$into/debian/patches/$patch"
        done < "$into/debian/patches/series"
    fi
}

# ---- One library -------------------------------------------------------------------------

declare -A folder_of  # library -> its cache folder
declare -A source_of  # library -> its source package, version and the folder fetched into

# Builds library $1 unless its folder is complete; sets folder_of[$1].
build_library() {
    local name="$1" recipe="$here/$1.sh"
    # What the recipe says: lib_source, lib_binary (the installed package whose version
    # names the source), lib_needs, lib_licences, lib_unpack and lib_build.
    lib_needs=() lib_licences=() lib_unpack=dpkg-source
    # shellcheck source=/dev/null
    source "$recipe"
    local installed version candidate dsc="" needs_key="" need
    installed="$(version_of "$lib_binary")"
    # A source fetched before is used again (no need to ask apt); else the first that can be fetched.
    version="$(fetched_version "$lib_source" "$installed")"
    if [ -z "$version" ]; then
        for candidate in $(source_candidates "$lib_source" "$installed"); do
            if dsc="$(fetch_source "$lib_source" "$candidate")"; then version="$candidate"; break; fi
        done
        [ -n "$version" ] || { log "cannot fetch any source of $lib_source $installed"; return 1; }
    fi
    for need in "${lib_needs[@]}"; do needs_key+="${folder_of[$need]}"$'\n'; done
    local key
    key="$name-$(printf '%s' "${version#*:}" | tr '~+:' '___')-$target_id-$( { cat "$recipe"; echo "$target_hash"; echo "$needs_key"; } | hash_of)"
    local prefix="$cache/$target/$key"
    folder_of[$name]="$prefix"
    source_of[$name]="$lib_source"$'\t'"$version"$'\t'"$cache/src/${lib_source}_${version#*:}"
    [ -f "$prefix/complete" ] && return 0
    dsc="$(fetch_source "$lib_source" "$version")"
    (
        take_lock "$prefix.lock" "$name"
        [ -f "$prefix/complete" ] && exit 0
        # Whatever is here was left by a build that stopped: its lock is free.
        rm -rf "$prefix" "$prefix.work"
        mkdir -p "$prefix/include" "$prefix/lib" "$prefix.work"
        local started=$SECONDS src="$prefix.work/src" build_log="$prefix.work/build.log"
        if [ "$version" = "$installed" ]; then
            log "building $name ${version#*:}"
        else
            log "building $name ${version#*:} (the archive's source for the installed ${installed#*:})"
        fi
        # The recipe runs in a shell of its own (started apart, so that any failing command
        # ends it), its output in a log shown when it fails.
        (
            unpack_source "$dsc" "$src"
            cd "$src"
            work="$prefix.work"
            # shellcheck disable=SC2034  # used by the recipes
            declare -A needs=()
            for need in "${lib_needs[@]}"; do needs[$need]="${folder_of[$need]}"; done
            lib_build
        ) >"$build_log" 2>&1 &
        if ! wait $!; then
            tail -n 40 "$build_log" >&2
            log "building $name failed; the whole log is $build_log"
            exit 1
        fi
        mkdir -p "$prefix/licences/$lib_source"
        local licence
        for licence in debian/copyright "${lib_licences[@]}"; do
            cp "$src/$licence" "$prefix/licences/$lib_source/$(basename "$licence")"
        done
        rm -rf "$prefix.work"
        touch "$prefix/complete"
        log "built $name in $((SECONDS - started)) s"
    )
}

# ---- The set -----------------------------------------------------------------------------

clear_stopped_builds "$cache/$target" "$cache/$target/sets"
for name in "${libraries[@]}"; do build_library "$name"; done

# The set's key names its layout too (v2: with sources.tsv), so an older set is not taken.
set_key="$( { echo v2; for name in "${libraries[@]}"; do echo "${folder_of[$name]}"; done; } | hash_of)"
prefix="$cache/$target/sets/$set_key"
if [ ! -f "$prefix/complete" ]; then
    mkdir -p "$cache/$target/sets"
    (
        take_lock "$prefix.lock" "the set"
        [ -f "$prefix/complete" ] && exit 0
        rm -rf "$prefix" && mkdir -p "$prefix"
        # Folders merge; a file that two libraries both install stops the build.
        for name in "${libraries[@]}"; do
            for entry in "${folder_of[$name]}"/*; do
                [ "${entry##*/}" = complete ] || cp -al "$entry" "$prefix/"
            done
        done
        # Where each library's source was fetched (source package, version, folder), for
        # the sources that travel with a program.
        for name in "${libraries[@]}"; do echo "${source_of[$name]}"; done >"$prefix/sources.tsv"
        touch "$prefix/complete"
    )
fi
echo "$prefix"
