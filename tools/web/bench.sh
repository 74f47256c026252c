#!/usr/bin/env bash
# The web page's benchmark beside the native OpenGL ES build: the native ES build
# (build-gles/) on Mesa's llvmpipe at 800x600 prints its frame times per state
# (vantle-capture --frame-times), then the page plays the whole show at 800x600 in firefox,
# chromium and WebKitGTK, each followed by its floor (tests/bench/webgl-floor/, the empty
# page); native and browsers alternate round by round, so that the machine's load meets all
# alike. tests/bench/web_page.mjs then prints per state the native and each browser's
# medians, their ratios, and what each browser adds above its floor; the main thread's time
# on sound, the show clock against the sound, and the download size. Prints figures; fails
# nothing. Wants a quiet machine.
#   BENCH_WEB_ROUNDS (default 2)   VANTLE_BROWSERS   VANTLE_WEB_DIR (another build of the page)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
rounds="${BENCH_WEB_ROUNDS:-2}"
bash "$root/tools/web.sh"
bash "$root/tools/web/node-deps.sh"
echo "== a first visit; load $(cut -d' ' -f1-3 /proc/loadavg)"
node "$root/tests/bench/first_visit.mjs" || echo "(the first visit's run ended with status $?)"
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$root/build-gles" "${generator[@]}" "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVANTLE_GLES=ON >/dev/null
cmake --build "$root/build-gles" --parallel 2 --target vantle-capture

run_with_display() {
    if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; fi
}
folder="$root/build-gles/web-bench"
rm -rf "$folder"
mkdir -p "$folder"
for round in $(seq 1 "$rounds"); do
    echo "== round $round: native ES build, llvmpipe, 800x600; load $(cut -d' ' -f1-3 /proc/loadavg)"
    (cd "$root/build" && SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 VANTLE_DATA="$root/build/DATA" \
        run_with_display "$root/build-gles/vantle-capture" --frame-times --size 800x600 --quiet) |
        tee "$folder/native-$round.txt" || echo "(the native ES run ended with status $?)"
    echo "== round $round: the page; load $(cut -d' ' -f1-3 /proc/loadavg)"
    node "$root/tests/bench/web_page.mjs" play "$folder/page-$round.json" || echo "(the page's run ended with status $?)"
done
node "$root/tests/bench/web_page.mjs" table "$folder"
echo "== load after the run: $(cut -d' ' -f1-3 /proc/loadavg)"
