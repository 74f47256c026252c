#!/usr/bin/env bash
# The show for Windows PCs, cross-built here: installs what is missing, builds the libraries
# for Windows from Debian's sources (once; tools/libs/build.sh caches them outside the
# clone), then vantle.exe and vantle-capture.exe into build-windows/, and the zip a viewer
# downloads: build-windows/vantle-<version>-windows-x64.zip with the two programs, DATA, a
# README.txt and the licences of every library built in.
#   bash tools/windows.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/tools/install-deps.sh"

# The Linux build makes what the Windows build takes over: DATA (vantle-datagen), the
# setup dialog's title picture, the icons and the contact sheet's type.
bash "$root/tools/build.sh" vantle_data vantle_resources vantle_install_files vantle_label_glyphs

libs="$(bash "$root/tools/libs/build.sh" windows)"
out="$root/build-windows"
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
# -O2 as the Linux build compiles, so that both draw with the same arithmetic; stripped.
cmake -S "$root" -B "$out" "${generator[@]}" "${launcher[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_EXE_LINKER_FLAGS=-s \
    -DVANTLE_WINDOWS_LIBS="$libs" -DVANTLE_HOST_BUILD="$root/build" >/dev/null
cmake --build "$out" --parallel 2 --target vantle vantle-capture

# The zip: what a viewer unpacks, at its top level.
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$out/CMakeCache.txt")"
zip="$out/vantle-$version-windows-x64.zip"
stage="$out/zip"
rm -rf "$stage" "$zip"
mkdir -p "$stage/licences"
cp "$out/vantle.exe" "$out/vantle-capture.exe" "$stage/"
cp -r "$root/build/DATA" "$stage/DATA"
sed -e "s/@VERSION@/$version/" -e 's/$/\r/' "$root/tools/windows/README.txt" > "$stage/README.txt"
cp -r "$libs/licences/." "$stage/licences/"
# The compiler's runtime, linked in statically: the mingw-w64 runtime with its threads, and
# the GCC runtime libraries.
mkdir -p "$stage/licences/mingw-w64" "$stage/licences/gcc-runtime"
cp /usr/share/doc/mingw-w64-common/copyright "$stage/licences/mingw-w64/copyright"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$stage/licences/gcc-runtime/copyright"
(cd "$stage" && cmake -E tar cf "$zip" --format=zip --mtime=2000-01-01 -- \
    vantle.exe vantle-capture.exe README.txt DATA licences)
echo "windows build: $zip"
