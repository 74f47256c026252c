#!/usr/bin/env bash
# The show for web browsers: installs what is missing, builds the libraries (once; they
# are cached outside the clone) and the show with emscripten, and writes build-web/: the
# page, vantle.js, vantle.wasm, vantle.data (the generated DATA folder, packed), the web
# app manifest with the icon at the sizes it names, the service worker that keeps the
# page's files by build, preview.jpg (a still of the show that shared links show),
# LICENSE.txt and licences/ (those of the libraries built in, listed in licences/README.txt);
# beside the files that compress, their brotli (.br) and gzip (.gz) forms, compressed
# once at the highest settings, for servers that send files as they find them.
#   VANTLE_WEB_URL   the address the page will be served at (ending in /): shared links'
#                    still is named by a whole address then, as some sites want it
#   bash tools/web.sh           build
#   bash tools/web.sh --serve   build, then serve build-web/ on 127.0.0.1 and say where
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
serve=0
preview_ms=75000
case "${1:-}" in
    --serve) serve=1 ;;
    "") ;;
    *) echo "usage: bash tools/web.sh [--serve]" >&2; exit 2 ;;
esac

bash "$root/tools/install-deps.sh"
# Debian's emcc runs under the node on the path, which does not look in Debian's modules.
export NODE_PATH=/usr/share/nodejs

# The desktop build makes DATA (vantle-datagen), the setup dialog's picture, the icon and
# the preview still (vantle-capture).
if [ ! -f "$root/build/CMakeCache.txt" ]; then
    bash "$root/tools/build.sh"
else
    cmake --build "$root/build" --parallel 2 --target vantle_data vantle_resources vantle_install_files vantle-capture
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
cp "$root"/resources/web/*.html "$root"/resources/web/*.js "$root"/resources/web/*.css \
   "$root"/resources/web/*.webmanifest "$out/"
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
cp "$icons/192x192/apps/vantle.png" "$out/icon-192.png"
cp "$icons/512x512/apps/vantle.png" "$out/icon-512.png"
# The still that shared links show and the media session's artwork: the city scene, at the
# size link previews are drawn (1200x630), as a JPEG small enough for the page to keep.
preview=(xvfb-run -a -s "-screen 0 1280x1024x24")
[ -n "${DISPLAY:-}" ] && preview=()
stills="$(mktemp -d)"
(cd "$root/build" && SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 "${preview[@]}" ./vantle-capture \
    --at "$preview_ms" --size 1200x630 --out "$stills" --quiet)
ffmpeg -loglevel error -y -i "$stills/$preview_ms.png" -q:v 3 "$out/preview.jpg"
rm -rf "$stills"
if [ -n "${VANTLE_WEB_URL:-}" ]; then
    sed -i "s|content=\"preview.jpg\"|content=\"${VANTLE_WEB_URL}preview.jpg\"|" "$out/index.html"
fi
# The project's licence and those of the libraries built into vantle.wasm, which the page
# links to (licences/README.txt lists them).
bash "$root/tools/libs/licences.sh" copy web "$libs" "$out"
# The service worker keeps the files the page plays from, each with its SHA-256; the
# build's version is the hash of that list, and the still, which the media session shows
# while the show plays. Not kept: the licences (they open in a page of their own) and the
# large icon (the browser takes it when it installs the page), which the page does not load
# by itself and a first visit would download only for the cache.
kept="$(cd "$out" && sha256sum -- *.html *.js *.css *.webmanifest icon-192.png vantle.svg title.bmp favicon.ico preview.jpg \
    vantle.wasm vantle.data | grep -v ' service_worker.js$' | awk '{printf "%s\"%s\": \"%s\"", (NR > 1 ? ", " : ""), $2, $1}')"
version="$(printf '%s' "$kept" | sha256sum | cut -c1-16)"
sed -i -e "s|^const version = '';|const version = '$version';|" -e "s|^const files = {};|const files = {$kept};|" \
    "$out/service_worker.js"
grep -q "^const version = '$version';" "$out/service_worker.js"
node "$root/tools/web/precompress.mjs" "$out"
echo "web build: $out (version $version)"

if [ "$serve" -eq 1 ]; then exec node "$root/tools/web/serve.mjs" "$out" "${VANTLE_WEB_PORT:-8080}"; fi
