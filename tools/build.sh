#!/usr/bin/env bash
# Installs what is missing and builds everything (the build also writes build/DATA), or
# only the targets named:  bash tools/build.sh [TARGET...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/tools/install-deps.sh"
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
launcher=()  # ccache, where a developer has it, makes rebuilds and other checkouts cheap
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$root/build" "${generator[@]}" "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --parallel 2 ${1:+--target "$@"}
