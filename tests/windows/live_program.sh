#!/usr/bin/env bash
# The live vantle.exe under Wine (tests/windows/setup_dialog_screen.cpp, live_show.cpp):
# its setup dialog on the screen, the show fullscreen and at the wall clock's pace, the
# missing and damaged DATA cases, and a copy in a folder whose name is not ASCII; the
# programs started from the desktop, whose text comes in boxes; the dialog and a windowed
# show on a display at 150 %, in a prefix of their own. The tests
# are Linux programs of build/ that drive Wine, each on an X server of its own, in the
# Windows build's one prefix.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$root/tools/windows/wine.sh"
bash "$root/tools/build.sh" test_windows_setup_dialog_screen test_windows_live_show \
    test_windows_desktop_start test_windows_display_scale >/dev/null
cmake --build "$windows_build" --parallel 2 --target dialog-units >/dev/null  # the font probe
wine_prefix
wine_prefix_144dpi
mkdir -p "$root/build/tests/windows"
status=0
for test in setup_dialog_screen live_show desktop_start; do
    env -u SDL_AUDIODRIVER VANTLE_WINDOWS_BUILD="$windows_build" \
        "$root/build/tests/windows/test_windows_$test" || status=1
done
env -u SDL_AUDIODRIVER VANTLE_WINDOWS_BUILD="$windows_build" WINEPREFIX="$wine_prefix_144dpi" \
    "$root/build/tests/windows/test_windows_display_scale" || status=1
exit $status
