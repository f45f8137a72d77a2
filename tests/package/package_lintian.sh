#!/usr/bin/env bash
# Debian's package checker on the .deb: no error. Its warnings are printed for the log.
#   package_lintian.sh <folder of the .deb>
set -euo pipefail
deb=$(ls "${1:?usage: $0 <folder of the .deb>}"/lumeran_*.deb)
lintian --fail-on error --no-tag-display-limit "$deb"
