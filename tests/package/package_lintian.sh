#!/usr/bin/env bash
# Debian's package checker on the .deb: no error and no hardening tag (of any level).
# Its other warnings and notes are printed for the log.
#   package_lintian.sh <folder of the .deb>
set -euo pipefail
deb=$(ls "${1:?usage: $0 <folder of the .deb>}"/lumeran_*.deb)
report=$(lintian --fail-on error --display-info --no-tag-display-limit "$deb") || { echo "$report"; exit 1; }
echo "$report"
# A sanitizer build has no _FORTIFY_SOURCE (AddressSanitizer checks those calls itself).
ignored='^$'
[ -z "${LUMERAN_SANITIZED:-}" ] || ignored=': hardening-no-fortify-functions '
if grep -E '^[A-Z]: lumeran[^ ]*: hardening-' <<<"$report" | grep -vE "$ignored"; then
    echo "FAIL: lintian reports the hardening missing (above)" >&2
    exit 1
fi
