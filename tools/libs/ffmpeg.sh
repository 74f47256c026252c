# FFmpeg's static libraries with only what the capture tool's lossless archive needs: the
# FFV1 and FLAC encoders, the Matroska muxer, libswscale for the picture's copy into the
# encoder's layout and libswresample for the sound's rate. The tool writes through its own
# I/O, so no protocol is built.
# Nothing is detected from the machine, no GPL or nonfree part is enabled (FFmpeg stays
# LGPL 2.1 or later), and no assembly is built: the picture stays the same (both encoders
# are lossless) and the C code alone compiles in a fraction of the time.
lib_source=ffmpeg
lib_binary=libavcodec-dev
lib_licences=(COPYING.LGPLv2.1 LICENSE.md)
lib_build() {
    case "$target" in
        windows) ;;
        *) echo "ffmpeg: no recipe for the $target target" >&2; return 1 ;;
    esac
    ./configure --prefix="$prefix" --enable-cross-compile --target-os=mingw32 --arch=x86_64 \
        --cross-prefix="$triple-" --cc="${cc[*]}" --cxx="${cxx[*]}" --ar="$ar" --optflags="$CFLAGS" \
        --enable-static --disable-shared --disable-programs --disable-doc --disable-network \
        --disable-autodetect --enable-w32threads --disable-asm --disable-debug \
        --disable-avdevice --disable-avfilter --disable-postproc \
        --disable-everything --enable-encoder=ffv1,flac --enable-muxer=matroska
    make -j"$jobs" install-libs install-headers
    rm -rf "$prefix/lib/pkgconfig"
}
