# libpng's static library, on the zlib built here (the capture tool writes PNG).
lib_source=libpng1.6
lib_binary=libpng-dev
lib_needs=(zlib)
lib_licences=(LICENSE)
lib_build() {
    cmake_configure -S . -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="$CFLAGS" \
        -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DZLIB_INCLUDE_DIR="${needs[zlib]}/include" -DZLIB_LIBRARY="${needs[zlib]}/lib/libz.a"
    cmake --build "$work/build" --parallel "$jobs" --target png_static
    cp "$work/build/libpng16.a" "$prefix/lib/libpng.a"
    cp png.h pngconf.h "$work/build/pnglibconf.h" "$prefix/include/"
}
