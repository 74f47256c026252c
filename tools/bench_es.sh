#!/usr/bin/env bash
# Frame times of the OpenGL ES build (build-gles/) beside the desktop GL 1.x build (build/),
# both on llvmpipe at 800x600, in one run: the two alternate round by round so that the
# machine's load meets both alike. Prints each run's table, then per state the median
# frame time of both (the mean of the rounds' medians) and their ratio.
#   BENCH_ES_ROUNDS (default 2)  BENCH_FPS (show-time frame rate, default 20)
# Run tools/es_compare.sh (or build both) first.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
rounds="${BENCH_ES_ROUNDS:-2}"
fps="${BENCH_FPS:-20}"
export SDL_AUDIODRIVER=dummy
export LIBGL_ALWAYS_SOFTWARE=1
run_with_display() {
    if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; fi
}
log="$root/build-gles/bench-es.log"
# Both start empty: rows left by a run that was stopped must not count in this one's means.
: >"$log"
: >"$log.tagged"
for round in $(seq 1 "$rounds"); do
    for build in build build-gles; do
        name=$([ "$build" = build ] && echo GL || echo ES)
        echo "== $name, round $round" | tee -a "$log"
        table=$(cd "$root/$build" && run_with_display ./vantle-capture --frame-times --quiet --fps "$fps" --size 800x600)
        echo "$table" | tee -a "$log"
        echo "$table" | sed "s/^/$name: /" >>"$log.tagged"
    done
done
echo "== median frame time per state, mean of $rounds rounds (ms); ES / GL"
awk -v a=GL -v b=ES -f "$root/tools/frame_times_side_by_side.awk" "$log.tagged"
rm -f "$log.tagged"
