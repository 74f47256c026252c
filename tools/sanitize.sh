#!/usr/bin/env bash
# The whole show under the address, leak and undefined-behaviour sanitizers: builds the
# capture tool and the data generator with them into SANITIZE_BUILD_DIR (default
# build-sanitize), writes DATA there with the sanitized generator, and renders the show
# offline at 160x120, 20 frames per second, with its sound to a WAV file and a contact
# sheet (frames not on the sheet are drawn into one pixel). Any sanitizer
# report, or a leak at exit that tools/sanitize.supp does not name, fails the run.
#
#   bash tools/sanitize.sh                         # the whole show, 0 to 166.5 s
#   SANITIZE_FPS=5 bash tools/sanitize.sh          # the whole show in fewer frames
#   SANITIZE_UNTIL_MS=30000 bash tools/sanitize.sh # frames up to that show time, no sound
#   SANITIZE_GLES=1 bash tools/sanitize.sh         # the OpenGL ES build's show, into
#                                                  # build-sanitize-gles, on build/DATA
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
gles="${SANITIZE_GLES:-}"
build="${SANITIZE_BUILD_DIR:-$root/build-sanitize${gles:+-gles}}"
until_ms="${SANITIZE_UNTIL_MS:-}"
fps="${SANITIZE_FPS:-20}"
gles_option=OFF
[ -n "$gles" ] && gles_option=ON
bash "$root/tools/install-deps.sh"

asan=(detect_leaks=1 halt_on_error=1 detect_stack_use_after_return=1
      check_initialization_order=1 strict_init_order=1)
export ASAN_OPTIONS="$(IFS=:; echo "${asan[*]}")"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/tools/sanitize.supp:print_suppressions=0"
export SDL_AUDIODRIVER=dummy
export LIBGL_ALWAYS_SOFTWARE=1

flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
launcher=()
command -v ccache >/dev/null &&
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" "${generator[@]}" "${launcher[@]}" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTLE_TESTS=OFF -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" -DVANTLE_GLES="$gles_option" >/dev/null
# The capture tool, and DATA written by the sanitized generator; the ES build draws the
# desktop build's DATA (the same bytes) when it is there.
targets=(vantle-capture vantle_data)
data_folder="$build/DATA"
if [ -n "$gles" ] && [ -f "$root/build/DATA/demo.script" ]; then
    targets=(vantle-capture)
    data_folder="$root/build/DATA"
fi
cmake --build "$build" --parallel 2 --target "${targets[@]}" \
    >"$build/build.log" 2>&1 || { tail -n 60 "$build/build.log"; exit 1; }

# Mesa's software driver is opened with dlopen and closed at exit, while blocks it
# allocated for drawing are referenced only from its own data: once it is unmapped the
# leak checker sees them as leaks with no module to name. Loaded up front, the driver stays
# resident and those blocks stay reachable, so nothing of it needs a suppression. (A
# runtime of the sanitizer in a shared library must come first in the list.)
compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
driver="/usr/lib/$("$compiler" -print-multiarch 2>/dev/null)/dri/swrast_dri.so"
preload=()
if [ -f "$driver" ]; then
    runtime=$("$compiler" -print-file-name=libasan.so)
    [ -f "$runtime" ] && preload=("$runtime")
    preload+=("$driver")
fi

run_with_display() {
    if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; fi
}
log="$build/sanitize.log"
# The sound of the whole show, and a contact sheet so that every 2 s a frame is drawn in
# full, placed, read back and written (the frames between are drawn into one pixel).
span=(--audio "$build/show.wav" --sheet "$build/sheet.png")
[ -n "$until_ms" ] && span=(--at "$until_ms" --out "$build/stills")
what="the show"
[ -n "$gles" ] && what="the OpenGL ES build's show"
echo "== $what under sanitizers, 160x120 at $fps fps${until_ms:+, up to $until_ms ms}"
start=$SECONDS
status=0
(cd "$build" && run_with_display env LD_PRELOAD="${preload[*]}" VANTLE_DATA="$data_folder" \
    ./vantle-capture --size 160x120 --fps "$fps" "${span[@]}") >"$log" 2>&1 || status=$?
# A report that did not end the process (one from a library's own thread, say) fails too.
if [ "$status" -ne 0 ] || grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$log"; then
    tail -n 80 "$log"
    echo "sanitize: failed (status $status); whole log in $log"
    exit 1
fi
echo "sanitize: clean in $((SECONDS - start)) s"
