#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the unit and GL tests
# (under Xvfb when no display is set), each fuzz target for a short fixed time, and the
# whole show under the address, leak and undefined-behaviour sanitizers, the OpenGL ES
# build compared with the desktop build, its GL tests and its show under the sanitizers,
# the web version in headless chromium and firefox, and the Windows build under Wine.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/tools/build.sh"

# The web and Windows builds' libraries (tools/libs/) are built at the lowest priority from
# here on, in time the desktop tests leave idle (they wait on windows, dialogs and clocks
# much of the time); the web and Windows steps below wait for a library still being built
# and use it. On a machine whose library cache is empty this saves much of their cost.
libs_log="$root/build/libs-ahead.log"
setsid nice -n 19 bash -c 'for target in web windows; do bash "$1/tools/libs/build.sh" "$target" >/dev/null || exit 1; done' \
    _ "$root" 2>"$libs_log" &
libs_pid=$!
trap 'kill -- -"$libs_pid" 2>/dev/null || true' EXIT

export SDL_AUDIODRIVER=dummy
export LIBGL_ALWAYS_SOFTWARE=1
run_with_display() {
    if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; fi
}
log="$root/build/ctest.log"
# A test that fails is run once more before it counts: the window and dialog tests wait on
# private X servers, which a fully loaded machine can leave without an answer in time.
run_with_display ctest --test-dir "$root/build" --output-on-failure --parallel 2 --repeat until-pass:2 2>&1 | tee "$log"
[ "${PIPESTATUS[0]}" -eq 0 ] || exit 1
ctest_count=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -n 1)

bash "$root/tools/fuzz.sh"
fuzz_count=$(find "${FUZZ_BUILD_DIR:-$root/build-fuzz}/tests/fuzz" -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x | wc -l)

bash "$root/tools/sanitize.sh"

# The OpenGL ES build (build-gles/) against the desktop build, over the first minute of
# the show at 10 fps, and the GL-state cases; `bash tools/es_compare.sh` compares the
# whole show.
ES_COMPARE_UNTIL_MS="${ES_COMPARE_UNTIL_MS:-60000}" ES_COMPARE_FPS="${ES_COMPARE_FPS:-10}" \
    bash "$root/tools/es_compare.sh"

# The GL tests that run on the OpenGL ES layer too (built into build-gles/ above), and the
# ES build's whole show under the sanitizers, at 5 frames a second.
es_log="$root/build-gles/ctest.log"
run_with_display ctest --test-dir "$root/build-gles" --output-on-failure --parallel 2 --repeat until-pass:2 2>&1 |
    tee "$es_log"
[ "${PIPESTATUS[0]}" -eq 0 ] || exit 1
es_count=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$es_log" | tail -n 1)
SANITIZE_GLES=1 SANITIZE_FPS=5 bash "$root/tools/sanitize.sh"

# The web version, built and driven in chromium and firefox (tests/web/).
web_log="$root/build-web-obj/web-tests.log"
mkdir -p "$root/build-web-obj"
bash "$root/tools/web/test.sh" 2>&1 | tee "$web_log"
[ "${PIPESTATUS[0]}" -eq 0 ] || exit 1
web_count=$(sed -n 's/^# pass \([0-9]*\)$/\1/p' "$web_log" | tail -n 1)

# The Windows build (build-windows/) and its zip, its programs run under Wine against the
# Linux build (tests/windows/).
windows_log="$root/build-windows/windows-tests.log"
mkdir -p "$root/build-windows"
bash "$root/tools/windows/test.sh" 2>&1 | tee "$windows_log"
[ "${PIPESTATUS[0]}" -eq 0 ] || exit 1
windows_count=$(sed -n 's/^windows tests: \([0-9]*\) passed.*/\1/p' "$windows_log" | tail -n 1)

# One closing line for the whole run: the CTest cases of both builds, the fuzz targets, the
# show under the sanitizers in both builds, the ES comparison, the browser tests and the
# Windows tests.
echo "vantle: $((ctest_count + es_count + fuzz_count + 3 + ${web_count:-0} + ${windows_count:-0})) passed, 0 failed"
