#!/usr/bin/env bash
# The resources the Windows programs carry, read from their .rsrc sections: the manifest
# (common controls 6, per-monitor DPI awareness, UTF-8 as the code page), the version
# information naming the program and the project's version, the icon at every size of the
# icon file, and in vantle.exe the setup dialog with its caption and font.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$root/tools/windows/wine.sh"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$windows_build/CMakeCache.txt")"
work="$windows_build/tests/resources"
mkdir -p "$work"
status=0
fail() { echo "FAIL: $*"; status=1; }

for program in vantle vantle-capture; do
    section="$work/$program.rsrc"
    x86_64-w64-mingw32-objcopy -O binary --only-section=.rsrc "$windows_build/$program.exe" "$section"
    narrow="$(strings "$section")"
    wide="$(strings -e l "$section")"
    for setting in 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' \
                   '>PerMonitorV2, PerMonitor</dpiAwareness>' '>UTF-8</activeCodePage>'; do
        grep -qF "$setting" <<<"$narrow" || fail "$program.exe: the manifest lacks $setting"
    done
    for value in "$program.exe" "$version" "Vantle"; do
        grep -qxF "$value" <<<"$wide" || fail "$program.exe: no version value $value"
    done
    # The icon file's seven sizes are PNG images.
    icons=$(grep -c 'IHDR' <<<"$narrow" || true)
    [ "$icons" -ge 7 ] || fail "$program.exe: $icons icon images, 7 expected"
    echo "$program.exe: manifest, version $version, $icons icon images"
done
for text in "Brackwater Tessel 1.2" "MS Sans Serif" "Additional Options"; do
    grep -qxF "$text" <<<"$(strings -e l "$work/vantle.rsrc")" || fail "vantle.exe: the dialog lacks \"$text\""
done
grep -qF "Brackwater" <<<"$(strings -e l "$work/vantle-capture.rsrc")" && fail "vantle-capture.exe carries the dialog"
exit $status
