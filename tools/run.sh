#!/usr/bin/env bash
# Builds the show and runs it from the folder that holds DATA.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/tools/build.sh"
cd "$root/build"
exec ./vantle "$@"
