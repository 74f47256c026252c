#!/usr/bin/env bash
# Builds the web version, checks the licences it carries and runs the browser tests
# (tests/web/) in Debian's chromium, firefox-esr and WebKitGTK against the desktop build in
# build/ (made first when missing).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
bash "$root/tools/web.sh"
# The page's folder carries every licence it owes (reads build-web/, builds nothing).
bash "$root/tests/tools/licences_in_output.sh" web
bash "$root/tools/web/node-deps.sh"
cd "$root"
node --test --test-concurrency=1 tests/web/
