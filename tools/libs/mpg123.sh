# libmpg123's static library (MP3 music), through its own CMake port. apt-get source and
# dpkg-source refuse this source (its .dsc names an upstream signature the archive lacks), so
# its tarballs are unpacked and Debian's patches applied by their series.
lib_source=mpg123
lib_binary=libmpg123-dev
lib_unpack=tarballs
lib_licences=(COPYING)
lib_build() {
    cmake_configure -S ports/cmake -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="$CFLAGS" \
        -DBUILD_SHARED_LIBS=OFF -DBUILD_PROGRAMS=OFF -DBUILD_LIBOUT123=OFF -DNETWORK=OFF
    cmake --build "$work/build" --parallel "$jobs" --target libmpg123
    cp "$(find "$work/build" -name 'libmpg123.a' | head -n 1)" "$prefix/lib/"
    cp "$(find "$work/build" -name 'mpg123.h' | head -n 1)" "$prefix/include/"
    cp src/libmpg123/fmt123.h "$prefix/include/"
}
