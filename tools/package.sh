#!/usr/bin/env bash
# Builds everything and makes the Debian package build/vantle_<version>_<arch>.deb, with
# its dependencies computed from the linked libraries; then lintian looks at it, where it
# is installed, and fails the script on an error.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/tools/build.sh"
cd "$root/build"
cpack -G DEB >/dev/null
version="$(./vantle --version)"
deb="$root/build/vantle_${version#vantle }_$(dpkg --print-architecture).deb"
if command -v lintian >/dev/null; then
    lintian --fail-on error "$deb"
fi
echo "$deb"
