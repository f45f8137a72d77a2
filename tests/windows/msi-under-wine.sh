#!/usr/bin/env bash
# The MSI under Wine: installs it in a fresh prefix (wine msiexec /i), runs the installed
# lumeran-cli.exe --version and --help from Program Files, opens the installed window on
# a virtual screen (its proposed server and base from the logon variables) and keeps a
# picture of it, then uninstalls and checks that nothing of it is left.
#   msi-under-wine.sh <lumeran.msi> <version> <picture.png>
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
msi=$(realpath "$1") version=$2 picture=$(realpath -m "$3")
export LUMERAN_QT_PREFIX=/nonexistent # the installed programs find their DLLs beside them
source "$here/wine-env.sh"
unset WINEPATH QT_PLUGIN_PATH WINEQT_PLUGIN_PATH
export WINEPREFIX=$(mktemp -d /tmp/lumeran-msi.XXXXXX)
screen=$(mktemp -d)
trap '"$(dirname "$WINE")/wineserver" -k 2>/dev/null || true; rm -rf "$WINEPREFIX" "$screen"' EXIT
"$WINE" wineboot -i >/dev/null 2>&1
mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
for f in /usr/share/wine/fonts/*; do ln -sf "$f" "$WINEPREFIX/drive_c/windows/Fonts/"; done
set_logon_variables '\\dc01.corp.example.com' CORP corp.example.com

"$WINE" msiexec /i "$(winpath "$msi")" /qn
dir="$WINEPREFIX/drive_c/Program Files/Lumeran"
for f in lumeran.exe lumeran-cli.exe Qt6Core.dll platforms/qwindows.dll styles/qwindowsvistastyle.dll; do
    [ -f "$dir/$f" ] || { echo "msi-under-wine: $f is not installed" >&2; exit 1; }
done
# The MSI asks for all users (ALLUSERS=1); Wine 8.0 puts the entry in the installing
# user's Start menu all the same.
shortcut=$(find "$WINEPREFIX/drive_c" -path '*Start Menu/Programs/Lumeran.lnk' | head -1)
[ -n "$shortcut" ] || { echo "msi-under-wine: no Start menu entry" >&2; exit 1; }
echo "msi-under-wine: Start menu entry ${shortcut#"$WINEPREFIX/"}"
cli='C:\Program Files\Lumeran\lumeran-cli.exe'
"$WINE" "$cli" --version | tee "$screen/version.txt"
grep -q "$version" "$screen/version.txt" || { echo "msi-under-wine: --version does not say $version" >&2; exit 1; }
"$WINE" "$cli" --help >"$screen/help.txt"
grep -q "search" "$screen/help.txt" || { echo "msi-under-wine: --help says nothing of search" >&2; exit 1; }
echo "msi-under-wine: installed lumeran-cli.exe --version and --help answer"

# The window, a few seconds on a virtual screen, then its picture from the screen's frame buffer.
Xvfb :77 -screen 0 1024x768x24 -fbdir "$screen" >/dev/null 2>&1 &
xvfb=$!
sleep 2
DISPLAY=:77 "$WINE" 'C:\Program Files\Lumeran\lumeran.exe' >/dev/null 2>&1 &
sleep 15
python3 "$here/xwd-to-png.py" "$screen/Xvfb_screen0" "$picture"
"$(dirname "$WINE")/wineserver" -k 2>/dev/null || true
kill "$xvfb"
echo "msi-under-wine: the installed window: $picture"

"$WINE" msiexec /x "$(winpath "$msi")" /qn
if [ -e "$dir" ] && [ -n "$(find "$dir" -type f)" ] || [ -e "$shortcut" ]; then
    echo "msi-under-wine: the uninstall left $(find "$dir" "$shortcut" -type f 2>/dev/null)" >&2
    exit 1
fi
echo "msi-under-wine: uninstalled, nothing left"
