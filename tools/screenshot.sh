#!/usr/bin/env bash
# Pictures of the window for the README, in French and in English, on a fresh test domain:
# after a search, a preview, a pass stopped with Escape, the undo's question and its end,
# and a whole rename pass: docs/window-fr-search.png ... docs/window-en-*.png
#   screenshot.sh <build dir>      (./run screenshot calls it; needs root for the domain)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
build=$(cd "${1:?usage: screenshot.sh <build dir>}" && pwd)
tool="$build/tools/window_screenshots"
cmake --build "$build" --target window_screenshots >/dev/null
mkdir -p "$root/docs"
for language in fr:fr_FR.UTF-8 en:en_US.UTF-8; do
    code=${language%%:*}
    locale=${language#*:}
    # Each language gets its own fresh domain, so both show the same renames.
    # The passes' journals go to a directory of their own, not to the user's.
    state=$(mktemp -d)
    "$root/tests/fixtures/ad-domain" --users 0 -- env LC_ALL="$locale" QT_QPA_PLATFORM=offscreen XDG_STATE_HOME="$state" \
        "$tool" "$root/docs/window-$code"
    rm -rf "$state"
done
