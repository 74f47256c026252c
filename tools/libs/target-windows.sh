# The Windows target: x86-64 Windows through Debian's mingw-w64 (gcc with posix threads,
# msvcrt runtime), with the project's toolchain file. ccache, where present, keeps compiled
# objects for a rebuild.
triple=x86_64-w64-mingw32
target_id="mingw$("$triple-gcc-posix" -dumpfullversion)-crt$(dpkg-query -W -f='${Version}' mingw-w64-x86-64-dev | tr '~+:' '___')"
target_files=("$root/cmake/mingw-w64-x86_64.cmake")
launcher=()
command -v ccache >/dev/null && launcher=(ccache)
cc=("${launcher[@]}" "$triple-gcc-posix")
cxx=("${launcher[@]}" "$triple-g++-posix")
ar="$triple-ar"
CFLAGS="-O2" CXXFLAGS="-O2"  # not exported: CMake would add them a second time
cmake_configure() {
    cmake -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
        ${launcher:+-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache} "$@"
}
