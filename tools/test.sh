#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the unit and GL tests
# (under Xvfb when no display is set), each fuzz target for a short fixed time, and the
# whole show under the address, leak and undefined-behaviour sanitizers, the OpenGL ES
# build compared with the desktop build, its GL tests and its show under the sanitizers,
# the web version in the browsers of tests/web/, and the Windows build under Wine.
# Every part runs even when one before it failed; the closing lines give each part's time
# and result, and the run fails when any part failed.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mkdir -p "$root/build"

# The web and Windows builds' libraries (tools/libs/) are built at the lowest priority from
# here on, in time the desktop tests leave idle (they wait on windows, dialogs and clocks
# much of the time); the web and Windows steps below wait for a library still being built
# and use it. On a machine whose library cache is empty this saves much of their cost.
start_libs_ahead() {
    libs_log="$root/build/libs-ahead.log"
    setsid nice -n 19 bash -c 'for target in web windows; do bash "$1/tools/libs/build.sh" "$target" >/dev/null || exit 1; done' \
        _ "$root" 2>"$libs_log" &
    libs_pid=$!
    trap 'kill -- -"$libs_pid" 2>/dev/null || true' EXIT
}

export SDL_AUDIODRIVER=dummy
export LIBGL_ALWAYS_SOFTWARE=1
run_with_display() {
    if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; fi
}

# Each part's figures: its name, seconds, and the cases that passed and failed in it (a
# part whose log gives no count counts as one case).
part_names=() part_seconds=() part_passed=() part_failed=()
part_log=""
# run_part NAME COUNT-FUNCTION COMMAND...: runs the command with its output teed to a log,
# then asks the count function for "PASSED FAILED" from that log and the exit status.
run_part() {
    local name="$1" count="$2"; shift 2
    part_log="$root/build/part-${name// /-}.log"
    echo "==== $name"
    local started=$SECONDS status
    "$@" 2>&1 | tee "$part_log"
    status=${PIPESTATUS[0]}
    local figures
    figures=$("$count" "$part_log" "$status")
    part_names+=("$name") part_seconds+=($((SECONDS - started)))
    part_passed+=("${figures% *}") part_failed+=("${figures#* }")
    # A part that exited non-zero has failed, whatever its log counted.
    if [ "$status" -ne 0 ] && [ "${part_failed[-1]}" -eq 0 ]; then part_failed[-1]=1; fi
}
# Count functions: each prints "PASSED FAILED" for a log and an exit status.
count_status() { [ "$2" -eq 0 ] && echo "1 0" || echo "0 1"; }
count_ctest() {
    local line
    line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$1" | tail -n 1)
    if [ -z "$line" ]; then count_status "$1" "$2"; return; fi
    local failed total
    failed=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$line")
    total=$(sed -E 's/.* tests failed out of ([0-9]+).*/\1/' <<<"$line")
    echo "$((total - failed)) $failed"
}
count_fuzz() {
    local targets
    targets=$(find "${FUZZ_BUILD_DIR:-$root/build-fuzz}/tests/fuzz" -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x 2>/dev/null | wc -l)
    if [ "$2" -eq 0 ]; then echo "$targets 0"; else echo "0 1"; fi
}
count_node() {
    local passed failed
    passed=$(sed -n 's/^# pass \([0-9]*\)$/\1/p' "$1" | tail -n 1)
    failed=$(sed -n 's/^# fail \([0-9]*\)$/\1/p' "$1" | tail -n 1)
    if [ -z "$passed" ]; then count_status "$1" "$2"; return; fi
    echo "$passed ${failed:-0}"
}
count_windows() {
    local line
    line=$(grep -E '^windows tests: [0-9]+ passed, [0-9]+ failed' "$1" | tail -n 1)
    if [ -z "$line" ]; then count_status "$1" "$2"; return; fi
    sed -E 's/^windows tests: ([0-9]+) passed, ([0-9]+) failed.*/\1 \2/' <<<"$line"
}

desktop_ctest() {
    bash "$root/tools/build.sh" || return 1
    # A test that fails is run once more before it counts: the window and dialog tests wait
    # on private X servers, which a fully loaded machine can leave without an answer in time.
    run_with_display ctest --test-dir "$root/build" --output-on-failure --parallel 2 --repeat until-pass:2
}
# The OpenGL ES build (build-gles/) against the desktop build, over the first minute of
# the show at 10 fps, and the GL-state cases; `bash tools/es_compare.sh` compares the
# whole show.
es_compare() {
    ES_COMPARE_UNTIL_MS="${ES_COMPARE_UNTIL_MS:-60000}" ES_COMPARE_FPS="${ES_COMPARE_FPS:-10}" \
        bash "$root/tools/es_compare.sh"
}
# The GL tests that run on the OpenGL ES layer too (built into build-gles/ by the
# comparison).
es_ctest() {
    run_with_display ctest --test-dir "$root/build-gles" --output-on-failure --parallel 2 --repeat until-pass:2
}

bash "$root/tools/install-deps.sh"
start_libs_ahead
run_part "desktop" count_ctest desktop_ctest
run_part "fuzz" count_fuzz bash "$root/tools/fuzz.sh"
run_part "sanitizers" count_status bash "$root/tools/sanitize.sh"
run_part "ES comparison" count_status es_compare
run_part "ES GL tests" count_ctest es_ctest
run_part "ES sanitizers" count_status env SANITIZE_GLES=1 SANITIZE_FPS=5 bash "$root/tools/sanitize.sh"
run_part "web" count_node bash "$root/tools/web/test.sh"
run_part "windows" count_windows bash "$root/tools/windows/test.sh"

# The closing lines: each part's time and result, then one line for the whole run.
echo
echo "==== parts"
total_passed=0 total_failed=0 failed_parts=0
for i in "${!part_names[@]}"; do
    result=passed
    [ "${part_failed[$i]}" -eq 0 ] || { result=FAILED; failed_parts=$((failed_parts + 1)); }
    printf '%-14s %6s s  %s (%s passed, %s failed)\n' "${part_names[$i]}" "${part_seconds[$i]}" \
        "$result" "${part_passed[$i]}" "${part_failed[$i]}"
    total_passed=$((total_passed + part_passed[i])) total_failed=$((total_failed + part_failed[i]))
done
echo "vantle: $total_passed passed, $total_failed failed"
[ "$failed_parts" -eq 0 ]
