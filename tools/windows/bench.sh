#!/usr/bin/env bash
# What Wine costs: frame times of vantle-capture.exe under Wine beside the Linux build's
# vantle-capture, both on llvmpipe at 800x600, in one run: the two alternate round by round
# so that the machine's load meets both alike. Prints each run's table, then per state the
# median frame time of both (the mean of the rounds' medians) and their ratio.
#   BENCH_WINE_ROUNDS (default 2)  BENCH_FPS (show-time frame rate, default 20)
# Run tools/windows.sh (or tools/windows/test.sh) first.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$root/tools/windows/wine.sh"
trap wine_stop EXIT
rounds="${BENCH_WINE_ROUNDS:-2}"
fps="${BENCH_FPS:-20}"
run=(--frame-times --fps "$fps" --size 800x600 --quiet)
folder="$windows_build/bench"
unpack_zip "$folder/zip"
log="$folder/bench-wine.log"
: >"$log"
: >"$log.tagged"
for round in $(seq 1 "$rounds"); do
    echo "== Linux, round $round" | tee -a "$log"
    (cd "$root/build" && linux_run ./vantle-capture "${run[@]}") | tee -a "$log" | sed "s/^/Linux: /" >>"$log.tagged"
    echo "== Wine, round $round" | tee -a "$log"
    (cd "$folder/zip" && wine_run ./vantle-capture.exe "${run[@]}") | tr -d '\r' | tee -a "$log" |
        sed "s/^/Wine: /" >>"$log.tagged"
done
echo "== median frame time per state, mean of $rounds rounds (ms); Wine / Linux"
awk -v a=Linux -v b=Wine -f "$root/tools/frame_times_side_by_side.awk" "$log.tagged"
rm -f "$log.tagged"
