#!/usr/bin/env bash
# The MSI under Wine: installs it in a fresh prefix (wine msiexec /i), runs the installed
# lumeran-cli.exe --version and --help from Program Files, opens the installed window on
# a virtual screen (its proposed server and base from the logon variables) and keeps a
# picture of it, then uninstalls and checks that nothing of it is left. Then deploys it
# as an administrator would: silently into a folder of their choosing, repaired by the
# same package again, replaced in place by two later packages (made here from the same
# build with higher versions: one in the fourth part, one in the third), an older one
# refused over them, and the uninstall of the last leaving nothing but the journals.
#   msi-under-wine.sh <lumeran.msi> <version> <picture.png> <build dir> <Qt prefix>
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
msi=$(realpath "$1") version=$2 picture=$(realpath -m "$3") build=$(realpath "$4") qt=$5
export LUMERAN_QT_PREFIX=/nonexistent # the installed programs find their DLLs beside them
source "$here/wine-env.sh"
unset WINEPATH QT_PLUGIN_PATH WINEQT_PLUGIN_PATH
export WINEPREFIX=$(mktemp -d /tmp/lumeran-msi.XXXXXX)
screen=$(mktemp -d)
trap '"$(dirname "$WINE")/wineserver" -k 2>/dev/null || true; rm -rf "$WINEPREFIX" "$screen"' EXIT
fail() { echo "msi-under-wine: $*" >&2; exit 1; }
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

# --- Deployment ---------------------------------------------------------------------
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
upgrade_codes='HKLM\Software\Classes\Installer\UpgradeCodes'
# The products registered under Lumeran's upgrade code (what FindRelatedProducts reads),
# one packed product code a line.
registered() {
    "$WINE" reg query "$upgrade_codes" /s 2>/dev/null | tr -d '\r' | sed -n 's/^ *\([0-9A-F]\{32\}\) *REG_SZ.*/\1/p'
}
# Programs and Features' entries named Lumeran: "<key> <DisplayVersion>" a line.
entries() {
    local key
    for key in $("$WINE" reg query "$uninstall_key" 2>/dev/null | tr -d '\r' | grep -i '^HKEY'); do
        "$WINE" reg query "$key" /v DisplayName 2>/dev/null | tr -d '\r' | grep -q 'REG_SZ *Lumeran$' || continue
        echo "${key##*\\} $("$WINE" reg query "$key" /v DisplayVersion | tr -d '\r' | sed -n 's/.*REG_SZ *//p')"
    done
}
entry_value() { # <product key name> <value>
    "$WINE" reg query "$uninstall_key\\$1" /v "$2" | tr -d '\r' | sed -n "s/.*REG_[A-Z_]* *//p"
}
# Exactly one product, of this version, in Programs and Features and under the upgrade code.
expect_one() { # <version>
    local list
    list=$(entries)
    [ "$(registered | wc -l)" -eq 1 ] || fail "$(registered | wc -l) products under the upgrade code, expected 1"
    [ "$(echo "$list" | grep -c .)" -eq 1 ] || fail "Programs and Features lists: $list"
    [ "${list#* }" = "$1" ] || fail "Programs and Features shows version ${list#* }, expected $1"
}
msiexec() { # <arguments...>; the log in $screen/msiexec.log
    "$WINE" msiexec "$@" /qn /l*v "$(winpath "$screen/msiexec.log")"
}

# Two later packages of the same programs: a fourth part and a third part higher.
IFS=. read -r major minor patch revision <<<"$version"
v_revision="$major.$minor.$patch.$((revision + 1))"
v_patch="$major.$minor.$((patch + 1)).0"
for v in "$v_revision" "$v_patch"; do
    "$here/../../packaging/windows/make-msi.sh" "$build" "$qt" "$v" "$screen/lumeran-$v-x64.msi" >/dev/null
done
[ "$(msiinfo suminfo "$msi" | sed -n 's/^Subject: //p')" = \
  "Lumeran $version: Finds Active Directory users and renames their CN from a formula" ] \
    || fail "the MSI's summary: $(msiinfo suminfo "$msi" | grep '^Subject')"

# A journal the uninstalls and upgrades must leave alone.
journal="$("$WINE" winepath -u "$("$WINE" cmd /c 'echo %LOCALAPPDATA%' | tr -d '\r')")/Lumeran/journal"
mkdir -p "$journal"
echo "kept" >"$journal/lumeran-journal-kept.txt"

tools='C:\Tools\Lumeran' tools_dir="$WINEPREFIX/drive_c/Tools/Lumeran"
msiexec /i "$(winpath "$msi")" INSTALLDIR="$tools"
[ -f "$tools_dir/lumeran.exe" ] || fail "INSTALLDIR=$tools: lumeran.exe is not there"
[ -z "$(find "$dir" -type f 2>/dev/null)" ] || fail "INSTALLDIR=$tools: files went to Program Files all the same"
expect_one "$version"
product=$(entries | cut -d' ' -f1)
for value in Publisher HelpLink InstallLocation DisplayIcon; do
    echo "msi-under-wine: Programs and Features: $value = $(entry_value "$product" "$value")"
done
[ "$(entry_value "$product" Publisher)" = "The Lumeran developers" ] || fail "no publisher"
[ "$(entry_value "$product" DisplayIcon)" = "$tools\\lumeran.exe,0" ] || fail "display icon: $(entry_value "$product" DisplayIcon)"
[ "$(entry_value "$product" HelpLink)" = "$tools\\README.txt" ] || fail "help link: $(entry_value "$product" HelpLink)"
# Programs and Features takes the icon from the product's own registration.
"$WINE" reg query 'HKLM\Software\Classes\Installer\Products' /s | tr -d '\r' | grep -q 'ProductIcon *REG_SZ .*lumeran\.ico$' \
    || fail "the product has no icon (ARPPRODUCTICON)"
echo "msi-under-wine: installed silently in $tools, one product, $version"

# The same package again repairs: a removed file comes back.
rm "$tools_dir/Qt6Gui.dll"
msiexec /i "$(winpath "$msi")"
[ -f "$tools_dir/Qt6Gui.dll" ] || fail "the same package again did not repair"
expect_one "$version"
echo "msi-under-wine: the same package again repaired the install"

for v in "$v_revision" "$v_patch"; do
    msiexec /i "$(winpath "$screen/lumeran-$v-x64.msi")"
    expect_one "$v"
    # In place: the folder the older was installed in, with the newer's files.
    [ "$(head -1 "$tools_dir/README.txt" | tr -d '\r')" = "Lumeran $v for Windows" ] \
        || fail "after the upgrade to $v, $tools holds: $(head -1 "$tools_dir/README.txt")"
    [ -z "$(find "$dir" -type f 2>/dev/null)" ] || fail "the upgrade to $v went to Program Files"
    [ -f "$tools_dir/lumeran.exe" ] && [ -f "$tools_dir/platforms/qwindows.dll" ] || fail "files missing after the upgrade to $v"
    [ "$(find "$WINEPREFIX/drive_c" -path '*Start Menu/Programs/Lumeran.lnk' | wc -l)" -eq 1 ] \
        || fail "not one Start menu entry after the upgrade to $v"
    echo "msi-under-wine: $v replaced the older in place: one product, its files in $tools"
done

# An older package over the newer: refused, the newer left as it was.
if msiexec /i "$(winpath "$msi")"; then fail "$version installed over $v_patch"; fi
grep -a -q 'WIX_DOWNGRADE_DETECTED' "$screen/msiexec.log" || fail "the refusal is not the newer-version check"
msiinfo export "$msi" LaunchCondition | grep -q 'A newer version of Lumeran is already installed' \
    || fail "the refusal has no message"
expect_one "$v_patch"
[ "$(head -1 "$tools_dir/README.txt" | tr -d '\r')" = "Lumeran $v_patch for Windows" ] || fail "the refused install changed files"
echo "msi-under-wine: $version over $v_patch refused"

last=$(entries | cut -d' ' -f1)
msiexec /x "$(winpath "$screen/lumeran-$v_patch-x64.msi")"
! "$WINE" reg query "$uninstall_key\\$last" >/dev/null 2>&1 || fail "the uninstall left its Programs and Features key"
[ ! -e "$tools_dir" ] || [ -z "$(find "$tools_dir" -type f)" ] || fail "the uninstall left $(find "$tools_dir" -type f)"
[ -z "$(find "$WINEPREFIX/drive_c" -path '*Start Menu/Programs/Lumeran.lnk')" ] || fail "the uninstall left the Start menu entry"
[ -z "$(entries)" ] && [ -z "$(registered)" ] || fail "the uninstall left a registration: $(entries) $(registered)"
[ -f "$journal/lumeran-journal-kept.txt" ] || fail "the journal folder lost its file"
echo "msi-under-wine: uninstalled silently, nothing left but the journal folder"
