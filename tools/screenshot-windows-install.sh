#!/usr/bin/env bash
# Pictures of the installed program under Wine, in Wine's own desktop (window frames and
# a taskbar drawn by Wine, as on Windows): the window with its icon in its title bar
# (Wine's taskbar buttons show none), and Programs and Features (appwiz.cpl) listing it.
#   docs/windows-installed-window.png, docs/windows-programs-and-features.png
#   screenshot-windows-install.sh <lumeran.msi>
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
msi=$(realpath "${1:?usage: screenshot-windows-install.sh <lumeran.msi>}")
export LUMERAN_QT_PREFIX=/nonexistent # the installed programs find their DLLs beside them
source "$root/tests/windows/wine-env.sh"
unset WINEPATH QT_PLUGIN_PATH WINEQT_PLUGIN_PATH
export WINEPREFIX=$(mktemp -d /tmp/lumeran-shots.XXXXXX)
screen=$(mktemp -d)
xvfb=""
stop_wine() { "$(dirname "$WINE")/wineserver" -k 2>/dev/null || true; sleep 1; }
trap 'stop_wine; [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null; rm -rf "$WINEPREFIX" "$screen"' EXIT
"$WINE" wineboot -i >/dev/null 2>&1
mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
for f in /usr/share/wine/fonts/*; do ln -sf "$f" "$WINEPREFIX/drive_c/windows/Fonts/"; done
set_logon_variables '\\dc01.corp.example.com' CORP corp.example.com
"$WINE" msiexec /i "$(winpath "$msi")" /qn

exec 3<> "$screen/display"
Xvfb -displayfd 3 -screen 0 1024x640x24 -fbdir "$screen" >/dev/null 2>&1 &
xvfb=$!
sleep 2
export DISPLAY=":$(head -1 "$screen/display")"
mkdir -p "$root/docs"
# Wine's desktop named "shell" has the taskbar.
shoot() { # <picture name> <program and arguments...>
    local name=$1
    shift
    "$WINE" explorer /desktop=shell,1024x640 "$@" >/dev/null 2>&1 &
    sleep 15
    python3 "$root/tests/windows/xwd-to-png.py" "$screen/Xvfb_screen0" "$root/docs/$name"
    stop_wine
    echo "$root/docs/$name"
}
shoot windows-installed-window.png 'C:\Program Files\Lumeran\lumeran.exe'
shoot windows-programs-and-features.png control appwiz.cpl
