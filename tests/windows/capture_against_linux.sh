#!/usr/bin/env bash
# vantle-capture.exe from the zip, under Wine, against the Linux build's vantle-capture
# with the same show times, frame rate and seed: stills at times in every scene state
# (each at least 50 dB; identical ones print as such) and the sound file, sample for sample.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$root/tools/windows/wine.sh"
# At least one time in each of the eight scene states, the last in the final fade.
times=3000,8000,14000,20000,26000,30000,45000,85000,100000,125000,139000,155000,160000,166000
run=(--at "$times" --fps 10 --seed 1 --size 800x600 --quiet)
out="$windows_build/tests/capture"
rm -rf "$out"
mkdir -p "$out"
unpack_zip "$out/zip"
(cd "$root/build" && linux_run ./vantle-capture "${run[@]}" --out "$out/linux" --audio "$out/linux.wav")
(cd "$out/zip" && wine_run ./vantle-capture.exe "${run[@]}" --out ../windows --audio ../windows.wav)

status=0
"$root/build/vantle-es-compare" "$out/linux" "$out/windows" --median-at-least 50 --each-at-least 50 \
    --pairs "$out/pairs" --what "the Windows build under Wine against the Linux build" || status=1
# The WAV files whole, header and samples: equal bytes are equal samples.
linux_bytes=$(stat -c %s "$out/linux.wav")
if cmp -s "$out/linux.wav" "$out/windows.wav"; then
    echo "sound: identical ($(( (linux_bytes - 44) / 4 )) stereo sample frames)"
else
    differing=$(cmp -l "$out/linux.wav" "$out/windows.wav" 2>/dev/null | wc -l || true)
    echo "sound: FAIL: $differing bytes differ ($linux_bytes against $(stat -c %s "$out/windows.wav") bytes)"
    status=1
fi
exit $status
