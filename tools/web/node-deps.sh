#!/usr/bin/env bash
# Installs the browser tests' npm packages (puppeteer-core, pngjs, axe-core) from the lock file when
# they are missing. puppeteer-core drives the system's chromium and firefox; it downloads no browser.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
tests="$root/tests/web"
if ! command -v npm >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends npm
fi
if [ ! -d "$tests/node_modules/puppeteer-core" ] || [ ! -d "$tests/node_modules/pngjs" ] || [ ! -d "$tests/node_modules/axe-core" ] ||
   [ "$tests/package-lock.json" -nt "$tests/node_modules/.package-lock.json" ]; then
    (cd "$tests" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
