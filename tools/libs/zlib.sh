# zlib, and its minizip (contrib/minizip) that reads the texture archive (and writes archives
# for the tools).
lib_source=zlib
lib_binary=zlib1g-dev
lib_licences=(LICENSE)
lib_build() {
    local objects=() c
    # The gz* file functions are left out: minizip reads through its own stdio layer.
    for c in adler32 compress crc32 deflate infback inffast inflate inftrees trees uncompr zutil; do
        "${cc[@]}" $CFLAGS -c "$c.c" -o "$work/z_$c.o"
        objects+=("$work/z_$c.o")
    done
    $ar rcs "$prefix/lib/libz.a" "${objects[@]}"
    cp zlib.h zconf.h "$prefix/include/"
    objects=()
    for c in unzip zip ioapi; do
        "${cc[@]}" $CFLAGS -I. -c "contrib/minizip/$c.c" -o "$work/mz_$c.o"
        objects+=("$work/mz_$c.o")
    done
    $ar rcs "$prefix/lib/libminizip.a" "${objects[@]}"
    mkdir -p "$prefix/include/minizip"
    cp contrib/minizip/unzip.h contrib/minizip/zip.h contrib/minizip/ioapi.h "$prefix/include/minizip/"
}
