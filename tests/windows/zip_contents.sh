#!/usr/bin/env bash
# The zip's folder holds exactly the two programs, README.txt (Windows line ends), DATA as
# the Linux build wrote it, LICENSE.txt and a licence folder for each library built into the
# programs (tests/tools/licences_in_output.sh checks what they hold); and the programs
# import only Windows' own DLLs.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$root/tools/windows/wine.sh"
out="$windows_build/tests/zip"
unpack_zip "$out"
status=0
fail() { echo "FAIL: $*"; status=1; }

mapfile -t libraries < <(bash "$root/tools/libs/licences.sh" rows windows | cut -f1)
expected=$(
    printf '%s\n' vantle.exe vantle-capture.exe README.txt LICENSE.txt licences/README.txt
    (cd "$root/build" && find DATA -type f)
    for library in "${libraries[@]}"; do echo "licences/$library/copyright"; done
)
actual=$(cd "$out" && find . -type f | sed 's|^\./||')
# Each library's upstream licence files beside Debian's copyright, in that library's folder.
known_folders="^licences/($(IFS='|'; echo "${libraries[*]}"))/[^/]*\$"
unexpected=$(comm -13 <(sort <<<"$expected") <(sort <<<"$actual") | grep -vE "$known_folders" || true)
missing=$(comm -23 <(sort <<<"$expected") <(sort <<<"$actual"))
[ -z "$missing" ] || fail "missing from the zip: $missing"
[ -z "$unexpected" ] || fail "not expected in the zip: $unexpected"
echo "zip: $(wc -l <<<"$actual") files: $(cd "$out" && ls | tr '\n' ' ')"
echo "licences: $(cd "$out/licences" && for d in */; do d="${d%/}"; printf '%s (%s) ' "$d" "$(ls "$d" | tr '\n' ' ' | sed 's/ $//')"; done)"
diff -rq "$root/build/DATA" "$out/DATA" >/dev/null || fail "DATA in the zip differs from build/DATA"
grep -q $'\r$' "$out/README.txt" || fail "README.txt has no Windows line ends"
grep -q "$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$windows_build/CMakeCache.txt")" "$out/README.txt" ||
    fail "README.txt does not name the version"

# Windows' own DLLs: what every Windows 10 has in its system folder.
system='^(kernel32|user32|gdi32|opengl32|glu32|winmm|imm32|ole32|oleaut32|shell32|shlwapi|setupapi|version|advapi32|bcrypt|msvcrt|ws2_32|comdlg32|comctl32|uxtheme|dwmapi|cfgmgr32)\.dll$'
for program in vantle.exe vantle-capture.exe; do
    imports=$(x86_64-w64-mingw32-objdump -p "$out/$program" | sed -n 's/^\s*DLL Name: //p')
    echo "$program imports: $(tr '\n' ' ' <<<"$imports")"
    others=$(tr 'A-Z' 'a-z' <<<"$imports" | grep -vE "$system" || true)
    [ -z "$others" ] || fail "$program imports DLLs that are not Windows' own: $others"
done
exit $status
