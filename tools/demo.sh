#!/usr/bin/env bash
# The real window on a throwaway test domain, its users found by one click on Find.
#   demo.sh <build dir>      (./run demo calls it; needs root for the domain)
# With a DISPLAY the window stays open until it is closed. Without one it runs under
# Xvfb, saves the window to <build dir>/lumeran-demo.png and exits.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
build=$(cd "${1:?usage: demo.sh <build dir>}" && pwd)
program="$build/tools/window_demo"
cmake --build "$build" --target window_demo >/dev/null

if [ -n "${DISPLAY:-}" ]; then
    exec "$root/tests/fixtures/ad-domain" --users 0 -- "$program"
fi
picture="$build/lumeran-demo.png"
rm -f "$picture"
"$root/tests/fixtures/ad-domain" --users 0 -- xvfb-run -a -s "-screen 0 1280x800x24" "$program" "$picture"
[ -s "$picture" ] || { echo "demo: no picture was written" >&2; exit 1; }
echo "demo: no display; the window after Find is in $picture"
