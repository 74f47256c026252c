#!/usr/bin/env bash
# Builds the file readers' libFuzzer targets with clang and address and undefined-behaviour
# sanitizers, writes their seed corpora, replays each corpus and fuzzes each target for
# FUZZ_SECONDS (default 20), in FUZZ_BUILD_DIR (default build-fuzz).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${FUZZ_SECONDS:-20}"
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
CC=clang CXX=clang++ cmake -S "$root" -B "$build" "${generator[@]}" -DVANTLE_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Only the fuzz targets and the seed writer (and what they link), not the whole show.
names=(write_seeds)
for source in "$root"/tests/fuzz/fuzz_*.cpp; do
    [ -e "$source" ] && names+=("$(basename "$source" .cpp)")
done
cmake --build "$build" --parallel 2 --target "${names[@]}"
targets=$(find "$build/tests/fuzz" -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x | sort)
[ -n "$targets" ] || { echo "no fuzz targets"; exit 0; }
# The targets run with the show's own limits. An input is at most 64 KiB; the most one
# may rightly make a reader take at once is a picture at the picture limits (16 Mpixel,
# 64 MiB as RGBA; assets/picture_limits.h) or an archive member inflated to the most
# deflate allows (1032 times the archive, 64.5 MiB). A larger single allocation, or a
# process that grows past the RSS limit, is a finding. The mesh scene target is held to a
# scene file's own bounds: a load costs at most 16 times the file plus 16 MB and
# time in proportion to the file, so 512 MB and 2 s a run, its crafted seeds included.
passed=0
for target in $targets; do
    name="$(basename "$target")"
    limits=(-malloc_limit_mb=96 -rss_limit_mb=1024)
    timeout=10
    replay_timeout=()
    if [ "$name" = fuzz_mesh_scene ]; then
        limits=(-malloc_limit_mb=96 -rss_limit_mb=512)
        timeout=2
        replay_timeout=(-timeout=2)
    fi
    corpus="$build/corpus/$name"
    mkdir -p "$corpus"
    "$build/tests/fuzz/write_seeds" "$name" "$corpus"
    echo "== $name: replaying $(ls "$corpus" | wc -l) seeds, then fuzzing ${seconds}s"
    "$target" "${limits[@]}" "${replay_timeout[@]}" -runs=0 "$corpus" >/dev/null 2>&1 ||
        { "$target" "${limits[@]}" "${replay_timeout[@]}" -runs=0 "$corpus"; exit 1; }
    dirs=("$corpus")
    [ -d "$root/tests/fuzz/regressions/$name" ] && dirs+=("$root/tests/fuzz/regressions/$name")
    "$target" "${limits[@]}" -max_total_time="$seconds" -max_len=65536 -timeout="$timeout" \
        "${dirs[@]}" > "$build/$name.log" 2>&1 || { tail -n 60 "$build/$name.log"; exit 1; }
    grep -E '^(Done|#[0-9]+.*DONE)' "$build/$name.log" | tail -n 1 || true
    passed=$((passed + 1))
done
echo "fuzz targets: $passed ran clean"
