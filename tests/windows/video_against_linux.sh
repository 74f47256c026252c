#!/usr/bin/env bash
# vantle-capture.exe --video --preset archive from the zip, under Wine, against the Linux
# build's archive of the same part (same times, frame rate, size and seed), both read back
# by Debian's ffmpeg: FFV1 and FLAC in Matroska against lossless H.264 RGB and FLAC, so
# what is compared is the decoded pictures and sound. The same frame count; each frame's
# RGB either identical or, where the Windows build draws it a little differently (as some
# stills do: the part holds flares of the first scene that differ), at least 50 dB as the
# stills are held to; each Windows frame byte for byte the Windows build's still of its
# time, written in the same run (the encoding itself loses nothing); the sound sample for
# sample. The Windows files go into a folder named in Greek and Japanese, the video over a
# file of that name (which Windows' own rename would not replace). Then what this
# build refuses, with its reason: the presets whose encoders it lacks, and spans.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$root/tools/windows/wine.sh"
# Three seconds of the first scene, while the music plays, and a still at each frame's time.
part=(--preset archive --from 12500 --to 15500 --fps 10 --size 320x240 --seed 1 --quiet)
times="$(seq -s, 12500 100 15400)"
out="$windows_build/tests/video"
folder=$'\u03c4\u03b1\u03b9\u03bd\u03af\u03b5\u03c2 \u6620\u50cf'
rm -rf "$out"
mkdir -p "$out/$folder" "$out/frames/linux" "$out/frames/windows"
unpack_zip "$out/zip"
echo "a file the video replaces" >"$out/$folder/archive.mkv"
(cd "$root/build" && linux_run ./vantle-capture --video "$out/linux.mkv" "${part[@]}")
(cd "$out/zip" && LC_ALL=C.UTF-8 wine_run ./vantle-capture.exe --video "../$folder/archive.mkv" "${part[@]}" \
    --at "$times" --out "../$folder/stills")
windows="$out/$folder/archive.mkv"

status=0
fail() { echo "FAIL: $*"; status=1; }
codecs() { ffprobe -v error -show_entries stream=codec_name -of csv=p=0 "$1" | tr '\n' ' '; }
frames() { ffprobe -v error -count_frames -select_streams v -show_entries stream=nb_read_frames -of csv=p=0 "$1"; }
[ -f "$windows" ] || { echo "FAIL: no $windows"; exit 1; }
echo "codecs: Linux $(codecs "$out/linux.mkv")against Windows $(codecs "$windows")"
[ "$(codecs "$windows")" = "ffv1 flac " ] || fail "the Windows archive is not FFV1 and FLAC"
linux_frames="$(frames "$out/linux.mkv")" windows_frames="$(frames "$windows")"
echo "frames: Linux $linux_frames, Windows $windows_frames"
[ "$linux_frames" = 30 ] && [ "$windows_frames" = 30 ] || fail "30 frames wanted"

# Each frame's RGB: its hash, and the frame as PNG for the figures of those that differ.
for side in linux windows; do
    file="$out/linux.mkv"
    [ "$side" = windows ] && file="$windows"
    ffmpeg -v error -i "$file" -map 0:v -pix_fmt rgb24 -f framemd5 - | grep -v '^#' | cut -d, -f6 >"$out/$side.md5"
    ffmpeg -v error -i "$file" -map 0:v -pix_fmt rgb24 -start_number 0 "$out/frames/$side/%03d.png"
done
same="$(paste -d' ' "$out/linux.md5" "$out/windows.md5" | awk '$1 == $2' | wc -l)"
echo "pictures: $same of $(wc -l <"$out/linux.md5") frames identical"
for time in ${times//,/ }; do
    ffmpeg -v error -i "$out/$folder/stills/$time.png" -pix_fmt rgb24 -f framemd5 - | grep -v '^#' | cut -d, -f6
done >"$out/stills.md5"
if cmp -s "$out/stills.md5" "$out/windows.md5"; then
    echo "pictures: the Windows frames are its stills of their times, byte for byte"
else
    fail "the Windows frames differ from its stills: $(paste -d' ' "$out/stills.md5" "$out/windows.md5" | awk '$1 != $2' | wc -l) of 30"
fi
"$root/build/vantle-es-compare" "$out/frames/linux" "$out/frames/windows" --median-at-least 50 \
    --each-at-least 50 --pairs "$out/pairs" --what "the Windows archive's frames against the Linux archive's" || status=1

# The sound decoded whole: equal bytes are equal samples.
for side in linux windows; do
    file="$out/linux.mkv"
    [ "$side" = windows ] && file="$windows"
    ffmpeg -v error -i "$file" -map 0:a -f s16le - >"$out/$side.pcm"
done
if [ -s "$out/linux.pcm" ] && cmp -s "$out/linux.pcm" "$out/windows.pcm"; then
    echo "sound: identical ($(( $(stat -c %s "$out/linux.pcm") / 4 )) stereo samples)"
else
    fail "sound: $(stat -c %s "$out/linux.pcm") against $(stat -c %s "$out/windows.pcm") bytes, $(cmp -l "$out/linux.pcm" "$out/windows.pcm" 2>/dev/null | wc -l) differ"
fi

# What this build refuses before drawing, each with exit status 2 and its reason.
while IFS='|' read -r arguments reason; do
    refusal=0
    # shellcheck disable=SC2086  # the table's arguments are words
    (cd "$out/zip" && wine_run ./vantle-capture.exe $arguments) >/dev/null 2>"$out/refusal.txt" || refusal=$?
    if [ "$refusal" -eq 2 ] && tr -d '\r' <"$out/refusal.txt" | grep -qF -e "$reason"; then
        echo "refused ($arguments): $(head -n 1 "$out/refusal.txt" | tr -d '\r')"
    else
        fail "$arguments: exit status $refusal"; cat "$out/refusal.txt"
    fi
done <<'TABLE'
--video show.mp4|--preset web cannot be written to a .mp4 file: this Windows build writes only --preset archive to .mkv
--video show.webm --preset small|--preset small cannot be written to a .webm file: this Windows build writes only
--video show.mov --preset archive|--preset archive cannot be written to a .mov file: this Windows build writes only
--video show.mkv --preset archive --jobs 2|--jobs 2: this Windows build renders a video in one process
TABLE
exit $status
