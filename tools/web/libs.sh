#!/usr/bin/env bash
# Builds the libraries the show links (zlib with minizip, libjpeg-turbo, libopenmpt) as
# WebAssembly from Debian's own source packages, of the versions installed on this
# machine, into a cache folder outside the clone. The folder's name carries the source
# versions, the compiler's version and a hash of this script (the build options), so the
# same inputs are built once and later runs only print the folder.
#
# usage: libs.sh            prints the prefix (include/, lib/) on stdout
# Needs emcc on the path (NODE_PATH set) and apt source entries (source-entries.sh).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cache="${VANTLE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vantle-web}"
jobs="${VANTLE_WEB_JOBS:-2}"

# Source package and the binary package whose installed version names the source.
packages=("zlib:zlib1g-dev" "libjpeg-turbo:libjpeg62-turbo-dev" "libopenmpt:libopenmpt-dev")

version_of() { dpkg-query -W -f='${Version}' "$1"; }
emcc_version="$(emcc -dumpversion)"
recipe="$(sha256sum "${BASH_SOURCE[0]}" | cut -c1-12)"
key="emcc${emcc_version}-${recipe}"
for entry in "${packages[@]}"; do
    key+="-${entry%%:*}$(version_of "${entry#*:}" | tr ':~+' '___')"
done
prefix="$cache/libs/$key"
if [ -f "$prefix/complete" ]; then
    echo "$prefix"
    exit 0
fi

log() { echo "web libs: $*" >&2; }
# Builds that never completed (stopped, or failed) are of no use to anyone.
for stale in "$cache"/libs/*/ "$cache"/work/*/; do
    if [ -d "$stale" ] && [ ! -f "$stale/complete" ]; then rm -rf "$stale"; fi
done
work="$cache/work/$key"
mkdir -p "$work" "$cache/src" "$prefix/include" "$prefix/lib"

# The same flags for every library, every time.
export CFLAGS="-O2"
export CXXFLAGS="-O2"

# Unpacks the Debian source (with Debian's patches) of the installed version; prints its folder.
unpack() {
    local source="$1" binary="$2" version
    version="$(version_of "$binary")"
    if [ ! -f "$cache/src/${source}_${version#*:}.dsc" ]; then
        log "fetching the source of $source $version"
        (cd "$cache/src" && apt-get source -qq --download-only "$source=$version" >&2)
    fi
    (cd "$work" && dpkg-source -q -x "$cache/src/${source}_${version#*:}.dsc" "$source" >&2)
    echo "$work/$source"
}

build_zlib() {
    local dir objs=()
    dir="$(unpack zlib zlib1g-dev)"
    log "zlib and minizip"
    # The gz* file functions are left out: minizip reads through its own stdio layer.
    for c in adler32 compress crc32 deflate infback inffast \
             inflate inftrees trees uncompr zutil; do
        emcc $CFLAGS -c "$dir/$c.c" -o "$work/z_$c.o"
        objs+=("$work/z_$c.o")
    done
    emar rcs "$prefix/lib/libz.a" "${objs[@]}"
    cp "$dir/zlib.h" "$dir/zconf.h" "$prefix/include/"
    objs=()
    for c in unzip ioapi; do
        emcc $CFLAGS -I"$dir" -c "$dir/contrib/minizip/$c.c" -o "$work/mz_$c.o"
        objs+=("$work/mz_$c.o")
    done
    emar rcs "$prefix/lib/libminizip.a" "${objs[@]}"
    mkdir -p "$prefix/include/minizip"
    cp "$dir/contrib/minizip/unzip.h" "$dir/contrib/minizip/ioapi.h" "$prefix/include/minizip/"
}

build_jpeg() {
    local dir
    dir="$(unpack libjpeg-turbo libjpeg62-turbo-dev)"
    log "libjpeg-turbo"
    emcmake cmake -S "$dir" -B "$work/jpeg-build" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_C_FLAGS_RELEASE="$CFLAGS" -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
        -DWITH_JAVA=OFF -DCMAKE_INSTALL_LIBDIR=lib \
        -DHAVE_SIZE_T=TRUE -DSIZE_T=4 -DHAVE_UNSIGNED_LONG=TRUE -DUNSIGNED_LONG=4 >&2
    cmake --build "$work/jpeg-build" --parallel "$jobs" --target jpeg-static >&2
    cp "$work/jpeg-build/libjpeg.a" "$prefix/lib/"
    cp "$dir/jpeglib.h" "$dir/jerror.h" "$dir/jmorecfg.h" "$work/jpeg-build/jconfig.h" \
       "$prefix/include/"
}

build_openmpt() {
    local dir
    dir="$(unpack libopenmpt libopenmpt-dev)"
    log "libopenmpt (the longest step)"
    # The library's own sources, as its Makefile.am lists them; its autoconf script cannot
    # cross-compile to WebAssembly. No outside codecs: the show's modules need none. It
    # reports errors with C++ exceptions, so it is built (and the show linked) with
    # exception catching on.
    local sources
    sources="$(grep -E '^MPT_FILES_(SRC_MPT|SRC_OPENMPT|COMMON|SOUNDBASE|SOUNDLIB|SOUNDDSP) \+= .*\.cpp' \
        "$dir/Makefile.am" | awk '{print $3}')"
    sources+=$'\n'"libopenmpt/libopenmpt_c.cpp libopenmpt/libopenmpt_cxx.cpp"
    sources+=" libopenmpt/libopenmpt_ext_impl.cpp libopenmpt/libopenmpt_impl.cpp"
    mkdir -p "$work/openmpt-obj"
    (cd "$dir" && printf '%s\n' $sources | xargs -P "$jobs" -I{} sh -c \
        'em++ -std=c++17 $0 -sDISABLE_EXCEPTION_CATCHING=0 -DLIBOPENMPT_BUILD -I. -Isrc -Icommon \
            -Ibuild/svn_version -c "$1" -o "$2/$(echo "$1" | tr / _).o"' "$CXXFLAGS" {} "$work/openmpt-obj")
    emar rcs "$prefix/lib/libopenmpt.a" "$work"/openmpt-obj/*.o
    mkdir -p "$prefix/include/libopenmpt"
    cp "$dir"/libopenmpt/libopenmpt.h "$dir"/libopenmpt/libopenmpt_config.h \
       "$dir"/libopenmpt/libopenmpt_version.h "$prefix/include/libopenmpt/"
}

build_zlib
build_jpeg
build_openmpt
rm -rf "$work"
touch "$prefix/complete"
log "built into $prefix"
echo "$prefix"
