#!/usr/bin/env bash
# The show for Windows PCs, cross-built here: installs what is missing, builds the libraries
# for Windows from Debian's sources (once; tools/libs/build.sh caches them outside the
# clone), then vantle.exe and vantle-capture.exe into build-windows/, and the zip a viewer
# downloads: build-windows/vantle-<version>-windows-x64.zip, whose one folder vantle-<version>
# holds the two programs, DATA, a README.txt, the project's licence and the licences of
# every library built in; and beside it vantle-<version>-windows-x64-sources.zip, the source
# of the libraries whose licence asks for it (tools/windows/sources.sh).
#   bash tools/windows.sh
# VANTLE_WINDOWS_LIBS names a prefix of libraries to link instead of the one
# tools/libs/build.sh makes (one with a changed library, as the sources zip explains);
# VANTLE_SIGN_CERT a code-signing certificate (tools/windows/sign.sh).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/tools/install-deps.sh"

# The Linux build makes what the Windows build takes over: DATA (vantle-datagen), the
# setup dialog's title picture, the icons and the contact sheet's type.
bash "$root/tools/build.sh" vantle_data vantle_resources vantle_install_files vantle_label_glyphs

libs="${VANTLE_WINDOWS_LIBS:-$(bash "$root/tools/libs/build.sh" windows)}"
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

# The zip: one folder, vantle-<version>\, as a viewer unpacks it.
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$out/CMakeCache.txt")"
name="vantle-$version"
zip="$out/$name-windows-x64.zip"
sources_zip="$out/$name-windows-x64-sources.zip"
stage="$out/zip"
rm -rf "$stage" "$zip" "$sources_zip"
mkdir -p "$stage/$name"
cp "$out/vantle.exe" "$out/vantle-capture.exe" "$stage/$name/"
# Signed when a code-signing certificate is given (tools/windows/sign.sh says how).
if [ -n "${VANTLE_SIGN_CERT:-}" ]; then
    bash "$root/tools/windows/sign.sh" "$stage/$name/vantle.exe" "$stage/$name/vantle-capture.exe"
fi
cp -r "$root/build/DATA" "$stage/$name/DATA"
sed -e "s/@VERSION@/$version/g" -e 's/$/\r/' "$root/tools/windows/README.txt" > "$stage/$name/README.txt"
bash "$root/tools/libs/licences.sh" copy windows "$libs" "$stage/$name" --crlf --sources "$(basename "$sources_zip")"
(cd "$stage" && cmake -E tar cf "$zip" --format=zip --mtime=2000-01-01 -- "$name")
echo "windows build: $zip"

# Beside it, the source of each LGPL library exactly as built, with what it takes to link
# the programs again (tools/windows/sources.sh).
bash "$root/tools/windows/sources.sh" "$libs" "$version" "$sources_zip"
echo "windows build: $sources_zip"
