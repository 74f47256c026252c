#!/usr/bin/env bash
# The library cache's locks (tools/libs/cache.sh), as builds from several checkouts meet
# them: the folder of a build that still runs is never cleared, the folder of one that
# stopped is, a complete folder stays; and a second build of a folder waits for the first.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$root/tools/libs/cache.sh"
cache="$(mktemp -d)"
holders=()
cleanup() {
    for pid in "${holders[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$cache"
}
trap cleanup EXIT
failures=0
check() {
    if eval "$2"; then echo "ok: $1"; else echo "FAIL: $1"; failures=$((failures + 1)); fi
}

# name, whether it completed, whether its build still runs (holds the lock)
for row in "running no yes" "stopped no no" "complete yes no" "complete_running yes yes"; do
    read -r name complete running <<<"$row"
    mkdir -p "$cache/$name/lib" "$cache/$name.work"
    [ "$complete" = yes ] && touch "$cache/$name/complete"
    touch "$cache/$name.lock"
    if [ "$running" = yes ]; then
        (flock 9 && exec sleep 300) 9>"$cache/$name.lock" &
        holders+=($!)
        until ! flock -n "$cache/$name.lock" true; do sleep 0.1; done
    fi
done

clear_stopped_builds "$cache"
check "a half-built folder whose build runs is kept" '[ -d "$cache/running/lib" ] && [ -d "$cache/running.work" ]'
check "a half-built folder whose build stopped is cleared" '[ ! -e "$cache/stopped" ] && [ ! -e "$cache/stopped.work" ]'
check "a complete folder is kept" '[ -f "$cache/complete/complete" ] && [ -f "$cache/complete_running/complete" ]'

# A second build of the running folder waits until the first one's process ends.
(take_lock "$cache/running.lock" running 2>/dev/null && touch "$cache/second-went-on") &
second=$!
sleep 1
check "a second build waits while the first holds the lock" '[ ! -e "$cache/second-went-on" ]'
kill "${holders[0]}"
wait "$second"
check "the second build goes on once the first has ended" '[ -e "$cache/second-went-on" ]'
[ "$failures" -eq 0 ]
