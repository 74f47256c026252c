#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the unit and GL tests
# (under Xvfb when no display is set), then each fuzz target for a short fixed time.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/tools/build.sh"

export SDL_AUDIODRIVER=dummy
export LIBGL_ALWAYS_SOFTWARE=1
run_with_display() {
    if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; fi
}
run_with_display ctest --test-dir "$root/build" --output-on-failure --parallel 2

bash "$root/tools/fuzz.sh"
