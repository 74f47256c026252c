#!/usr/bin/env bash
# The zip carries the project's licence and every built-in library's, and the sources zip
# beside it the source of each LGPL one (tests/tools/licences_in_output.sh).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
exec bash "$root/tests/tools/licences_in_output.sh" windows
