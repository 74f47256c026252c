#!/usr/bin/env bash
# Builds the OpenGL ES build (build-gles/, the show drawn through the fixed-function layer)
# beside the desktop build (build/, GL 1.x, the reference), renders stills of both at the
# same show times with the same seed, and compares them: PSNR per still, the median, the
# worst three (side by side in build-gles/es-compare/pairs/). Then the small GL-state
# cases, drawn both ways, each held to its own floor (tools/es_compare/case_floors.txt).
# Fails when the show's median is below 40 dB or a still below 30 dB, or a case is below
# its floor.
#
#   bash tools/es_compare.sh                            # every 2 s of the whole show (84 stills)
#   ES_COMPARE_UNTIL_MS=24000 bash tools/es_compare.sh  # a shorter span (what CI runs)
# ES_COMPARE_EVERY_MS (default 2000) and ES_COMPARE_FPS (default 30) set the grid and the
# frame rate both builds render at.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
every="${ES_COMPARE_EVERY_MS:-2000}"
until_ms="${ES_COMPARE_UNTIL_MS:-166000}"
fps="${ES_COMPARE_FPS:-30}"

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
[ -f "$root/build/CMakeCache.txt" ] || bash "$root/tools/build.sh"
cmake --build "$root/build" --parallel 2 --target vantle-capture vantle-es-compare vantle-gl-cases vantle_data
cmake -S "$root" -B "$root/build-gles" "${generator[@]}" "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVANTLE_GLES=ON >/dev/null
cmake --build "$root/build-gles" --parallel 2

export SDL_AUDIODRIVER=dummy
export LIBGL_ALWAYS_SOFTWARE=1
run_with_display() {
    if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; fi
}
out="$root/build-gles/es-compare"
rm -rf "$out"
mkdir -p "$out"
times=$(seq -s, 0 "$every" "$until_ms")
for build in build build-gles; do
    name=$([ "$build" = build ] && echo gl || echo es)
    (cd "$root/$build" && run_with_display ./vantle-capture --at "$times" --fps "$fps" --size 800x600 \
        --out "$out/$name" >/dev/null)
    (cd "$root/$build" && run_with_display ./vantle-gl-cases --out "$out/cases-$name")
done

echo "== The show: stills every $every ms up to $until_ms ms at $fps fps, ES against GL 1.x"
status=0
"$root/build/vantle-es-compare" "$out/gl" "$out/es" --pairs "$out/pairs" || status=1
echo "== GL-state cases, ES against GL 1.x"
"$root/build/vantle-es-compare" "$out/cases-gl" "$out/cases-es" --pairs "$out/case-pairs" \
    --floors "$root/tools/es_compare/case_floors.txt" || status=1
exit $status
