#!/usr/bin/env bash
# Pictures of the Windows build's window under Wine (the windows platform, the Vista
# style, Wine's Tahoma) in French and in English, each after a search and a rename pass
# on a fresh test domain (window_screenshots.exe binds with the test domain's credentials):
#   docs/windows-fr-search.png, docs/windows-fr-rename.png, docs/windows-en-*.png
#   screenshot-windows.sh <Windows build dir> <Qt for Windows prefix>   (root: the domain)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
build=$(cd "${1:?usage: screenshot-windows.sh <Windows build dir> <Qt prefix>}" && pwd)
export LUMERAN_QT_PREFIX=${2:?Qt prefix}
source "$root/tests/windows/wine-env.sh"
mkdir -p "$root/docs"
ensure_locales
end_wine_server domain
for language in fr:fr_FR en:en_US; do
    code=${language%%:*}
    locale=${language#*:}.UTF-8
    "$root/tests/fixtures/ad-domain" --users 0 -- env LANG="$locale" LC_ALL="$locale" \
        xvfb-run -a -s "-screen 0 1280x1024x24" "$root/tests/windows/wine-domain" \
        "$build/tools/window_screenshots.exe" "$(winpath "$root/docs/windows-$code")"
    end_wine_server domain
done
