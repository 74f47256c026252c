# libjpeg-turbo's static library with the IJG 6b interface; on Windows with its SIMD code
# (nasm), as the Linux build's system library has it.
lib_source=libjpeg-turbo
lib_binary=libjpeg62-turbo-dev
lib_licences=(LICENSE.md README.ijg)
lib_build() {
    local options=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="$CFLAGS" -DCMAKE_INSTALL_PREFIX="$work/install"
                   -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF)
    case "$target" in
        web) options+=(-DWITH_SIMD=OFF -DHAVE_SIZE_T=TRUE -DSIZE_T=4 -DHAVE_UNSIGNED_LONG=TRUE -DUNSIGNED_LONG=4) ;;
        windows) options+=(-DWITH_SIMD=ON -DCMAKE_ASM_NASM_COMPILER=nasm) ;;
    esac
    cmake_configure -S . -B "$work/build" "${options[@]}"
    cmake --build "$work/build" --parallel "$jobs" --target jpeg-static
    cp "$work/build/libjpeg.a" "$prefix/lib/"
    cp jpeglib.h jerror.h jmorecfg.h "$work/build/jconfig.h" "$prefix/include/"
}
