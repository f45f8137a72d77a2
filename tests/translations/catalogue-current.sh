#!/usr/bin/env bash
# The French catalogue is current: lupdate run over the sources, as the update_translations
# target runs it, changes nothing in it, and every text in it has its French.
#   catalogue-current.sh <lupdate> <catalogue.ts> <source root> <lupdate options...> -- <sources...>
set -euo pipefail
lupdate=$1 catalogue=$2 root=$3
shift 3
options=()
while [ "$1" != "--" ]; do options+=("$1"); shift; done
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$catalogue" "$work/catalogue.ts"
"$lupdate" -I "$root" "${options[@]}" "$@" -ts "$work/catalogue.ts" >/dev/null
if ! diff -u "$catalogue" "$work/catalogue.ts"; then
    echo "FAIL: the catalogue differs from the sources' texts: build the update_translations target" >&2
    exit 1
fi
if grep -n -B3 'type="unfinished"' "$catalogue"; then
    echo "FAIL: texts without their French (above)" >&2
    exit 1
fi
echo "PASS: $(grep -c '<message>' "$catalogue") texts, each with its French"
