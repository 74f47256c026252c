#!/usr/bin/env bash
# Signs Windows programs in place with a code-signing certificate (Authenticode, SHA-256,
# through osslsigncode), so that Windows names their publisher.
#
# usage: sign.sh PROGRAM.exe...
#   VANTLE_SIGN_CERT       the certificate with its private key and chain, a PKCS#12 file (.pfx)
#   VANTLE_SIGN_PASSWORD   its password, if it has one; handed to osslsigncode through a
#                          pipe, never on a command line, and never printed
#   VANTLE_SIGN_TIMESTAMP  optional: the address of an RFC 3161 time-stamping server, so
#                          that the signature stays valid after the certificate expires
set -euo pipefail
cert="${VANTLE_SIGN_CERT:?VANTLE_SIGN_CERT must name a PKCS#12 (.pfx) certificate}"
[ -r "$cert" ] || { echo "sign.sh: cannot read the certificate $cert" >&2; exit 1; }
[ $# -gt 0 ] || { echo "usage: sign.sh PROGRAM.exe..." >&2; exit 2; }
timestamp=()
[ -n "${VANTLE_SIGN_TIMESTAMP:-}" ] && timestamp=(-ts "$VANTLE_SIGN_TIMESTAMP")
for program in "$@"; do
    signed="$program.signed"
    rm -f "$signed"
    # What osslsigncode says is shown only when it fails; it never holds the password.
    if ! log="$(osslsigncode sign -pkcs12 "$cert" -readpass <(printf '%s' "${VANTLE_SIGN_PASSWORD:-}") \
            -h sha256 -n Vantle "${timestamp[@]}" -in "$program" -out "$signed" 2>&1)"; then
        rm -f "$signed"
        echo "$log" >&2
        echo "sign.sh: signing $program failed" >&2
        exit 1
    fi
    mv "$signed" "$program"
    echo "signed: $(basename "$program")"
done
