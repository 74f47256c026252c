#!/usr/bin/env bash
# The show for web browsers: installs what is missing, builds the libraries (once; they
# are cached outside the clone) and the show with emscripten, and writes build-web/: the
# page, vantle.js, vantle.wasm, vantle.data (the generated DATA folder, packed),
# LICENSE.txt and licences/ (those of the libraries built in, listed in licences/README.txt).
#   bash tools/web.sh           build
#   bash tools/web.sh --serve   build, then serve build-web/ on 127.0.0.1 and say where
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
serve=0
case "${1:-}" in
    --serve) serve=1 ;;
    "") ;;
    *) echo "usage: bash tools/web.sh [--serve]" >&2; exit 2 ;;
esac

bash "$root/tools/install-deps.sh"
# Debian's emcc runs under the node on the path, which does not look in Debian's modules.
export NODE_PATH=/usr/share/nodejs

# The desktop build makes DATA (vantle-datagen), the setup dialog's picture and the icon.
if [ ! -f "$root/build/CMakeCache.txt" ]; then
    bash "$root/tools/build.sh"
else
    cmake --build "$root/build" --parallel 2 --target vantle_data vantle_resources vantle_install_files
fi

libs="$(bash "$root/tools/libs/build.sh" web)"
objects="$root/build-web-obj"
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
emcmake cmake -S "$root" -B "$objects" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DVANTLE_WEB_LIBS="$libs" -DVANTLE_WEB_DATA="$root/build/DATA" >/dev/null
cmake --build "$objects" --parallel 2 --target vantle

out="$root/build-web"
rm -rf "$out"
mkdir -p "$out"
cp "$objects/vantle.js" "$objects/vantle.wasm" "$objects/vantle.data" "$out/"
cp "$root"/resources/web/*.html "$root"/resources/web/*.js "$root"/resources/web/*.css "$out/"
# The page's loading figure counts against the files' own sizes (a server that compresses
# them sends fewer bytes, and its lengths are those).
sizes="vantle.wasm=$(stat -c %s "$out/vantle.wasm") vantle.data=$(stat -c %s "$out/vantle.data")"
sed -i "s|<meta name=\"vantle-sizes\" content=\"\">|<meta name=\"vantle-sizes\" content=\"$sizes\">|" "$out/index.html"
grep -q "content=\"$sizes\"" "$out/index.html"
cp "$root/build/resources/title.bmp" "$out/title.bmp"
icons="$root/build/tools/package/icons/hicolor"
cp "$icons/scalable/apps/vantle.svg" "$out/vantle.svg"
# Browsers ask for /favicon.ico by themselves; a PNG under that name serves them all.
cp "$icons/48x48/apps/vantle.png" "$out/favicon.ico"
# The project's licence and those of the libraries built into vantle.wasm, which the page
# links to (licences/README.txt lists them).
bash "$root/tools/libs/licences.sh" copy web "$libs" "$out"
echo "web build: $out"

if [ "$serve" -eq 1 ]; then exec node "$root/tools/web/serve.mjs" "$out" "${VANTLE_WEB_PORT:-8080}"; fi
