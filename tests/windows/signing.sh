#!/usr/bin/env bash
# tools/windows/sign.sh signs the zip's programs with a certificate made here for the test
# (self-signed, for code signing, in a PKCS#12 file with a password): osslsigncode verifies
# each signature against that certificate, the password shows in no output, and a wrong
# password fails and leaves the program as it was.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$root/tools/windows/wine.sh"
work="$windows_build/tests/signing"
rm -rf "$work"
unpack_zip "$work/zip"
status=0
fail() { echo "FAIL: $*"; status=1; }

password="throwaway-$RANDOM$RANDOM"
openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj "/CN=Vantle test signer" \
    -addext "extendedKeyUsage=codeSigning" -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" -out "$work/cert.pfx" \
    -passout file:<(printf '%s' "$password")
rm "$work/key.pem"

programs=("$work/zip/vantle.exe" "$work/zip/vantle-capture.exe")
output="$(VANTLE_SIGN_CERT="$work/cert.pfx" VANTLE_SIGN_PASSWORD="$password" \
    bash "$root/tools/windows/sign.sh" "${programs[@]}" 2>&1)" || fail "signing failed: $output"
echo "$output"
for program in "${programs[@]}"; do
    if verified="$(osslsigncode verify -CAfile "$work/cert.pem" -in "$program" 2>&1)"; then
        echo "$(basename "$program"): $(grep -m1 'Subject:' <<<"$verified" | sed 's/^\s*//'), $(grep -c '^Signature verification: ok' <<<"$verified") signature verified"
    else
        fail "$(basename "$program"): the signature does not verify: $verified"
    fi
done

# A wrong password: signing fails, the program stays as the zip has it, unsigned.
cp "$windows_build/vantle.exe" "$work/unsigned.exe"
if output2="$(VANTLE_SIGN_CERT="$work/cert.pfx" VANTLE_SIGN_PASSWORD="not-$password" \
        bash "$root/tools/windows/sign.sh" "$work/unsigned.exe" 2>&1)"; then
    fail "signing with a wrong password succeeded"
fi
cmp -s "$windows_build/vantle.exe" "$work/unsigned.exe" || fail "a failed signing changed the program"
[ ! -e "$work/unsigned.exe.signed" ] || fail "a failed signing left its output behind"
if grep -qF "$password" <<<"$output$output2"; then fail "the password shows in sign.sh's output"; fi
exit $status
