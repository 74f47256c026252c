#!/usr/bin/env bash
# Builds the Windows zip (tools/windows.sh) and runs the Windows tests: every script in
# tests/windows/, each under Wine with the harness of tools/windows/wine.sh, against the
# Linux build in build/. Prints each script's figures and a closing count.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
bash "$root/tools/windows.sh"
bash "$root/tools/build.sh" vantle-capture vantle-es-compare
source "$root/tools/windows/wine.sh"
trap wine_stop EXIT
passed=0 failed=0
for test in "$root"/tests/windows/*.sh; do
    name="$(basename "$test" .sh)"
    echo "== windows: $name"
    started=$SECONDS
    if bash "$test"; then
        passed=$((passed + 1))
        echo "== windows: $name passed ($((SECONDS - started)) s)"
    else
        failed=$((failed + 1))
        echo "== windows: $name FAILED ($((SECONDS - started)) s)"
    fi
done
echo "windows tests: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
