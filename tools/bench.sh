#!/usr/bin/env bash
# Builds the benchmarks (tests/bench/bench_*.cpp) and runs each from the build folder,
# under Xvfb when no display is set. They print figures and fail nothing.
# BENCH_BUILD_DIR picks the build folder (default build).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BENCH_BUILD_DIR:-$root/build}"
bash "$root/tools/install-deps.sh"
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

names=()
for source in "$root"/tests/bench/bench_*.cpp; do
    [ -e "$source" ] && names+=("$(basename "$source" .cpp)")
done
[ ${#names[@]} -gt 0 ] || { echo "no benchmarks"; exit 0; }
cmake --build "$build" --parallel 2 --target "${names[@]}"

export SDL_AUDIODRIVER=dummy
export LIBGL_ALWAYS_SOFTWARE=1
export VANTLE_MESSAGEBOX=yes
run_with_display() {
    if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 1600x1200x24" "$@"; fi
}
cd "$build"
for name in "${names[@]}"; do
    echo "== $name"
    run_with_display "$build/tests/bench/$name" || echo "($name ended with status $?)"
done
