# The web target: WebAssembly through Debian's emscripten (emcc runs under the node on the
# path, which does not look in Debian's own modules).
export NODE_PATH=/usr/share/nodejs
target_id="emcc$(emcc -dumpversion)"
target_files=()
cc=(emcc)
cxx=(em++)
ar=emar
CFLAGS="-O2" CXXFLAGS="-O2"  # not exported: CMake would add them a second time
cmake_configure() { emcmake cmake "$@"; }
