#!/usr/bin/env bash
# vantle-capture.exe from the zip, under Wine, against the Linux build's vantle-capture in
# one run each with the same show times, frame rate and seed: stills at times in every
# scene state and the contact sheet (each at least 50 dB; identical ones print as such),
# and the sound file sample for sample. Then a frame-time table with every state (a short
# run). The video is compared in video_against_linux.sh.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$root/tools/windows/wine.sh"
# At least one time in each of the eight scene states, the last in the final fade.
times=3000,8000,14000,20000,26000,30000,45000,85000,100000,125000,139000,155000,160000,166000
run=(--at "$times" --fps 10 --seed 1 --size 800x600 --every 4000 --quiet)
out="$windows_build/tests/capture"
rm -rf "$out"
mkdir -p "$out"
unpack_zip "$out/zip"
(cd "$root/build" && linux_run ./vantle-capture "${run[@]}" --out "$out/linux" --sheet "$out/linux/sheet.png" \
    --audio "$out/linux.wav")
(cd "$out/zip" && wine_run ./vantle-capture.exe "${run[@]}" --out ../windows --sheet ../windows/sheet.png \
    --audio ../windows.wav)

status=0
"$root/build/vantle-es-compare" "$out/linux" "$out/windows" --median-at-least 50 --each-at-least 50 \
    --pairs "$out/pairs" --what "the Windows build under Wine against the Linux build" || status=1
# The WAV files whole, header and samples: equal bytes are equal samples.
if cmp -s "$out/linux.wav" "$out/windows.wav"; then
    echo "sound: identical ($(( ($(stat -c %s "$out/linux.wav") - 44) / 4 )) stereo sample frames)"
else
    echo "sound: FAIL: $(cmp -l "$out/linux.wav" "$out/windows.wav" 2>/dev/null | wc -l) bytes differ" \
         "($(stat -c %s "$out/linux.wav") against $(stat -c %s "$out/windows.wav") bytes)"
    status=1
fi
# Every frame of a frame-time run is drawn in full: a few frames a second keep it short.
(cd "$out/zip" && wine_run ./vantle-capture.exe --frame-times --fps 2 --size 320x240 --quiet) >"$out/windows-times.txt"
states=$(tr -d '\r' <"$out/windows-times.txt" | grep -c '^state [0-7] ' || true)
echo "frame times under Wine: $states of 8 states"
[ "$states" -eq 8 ] || { cat "$out/windows-times.txt"; status=1; }

exit $status
