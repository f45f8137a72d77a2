#!/usr/bin/env bash
# Writes the MSI: lumeran.exe and lumeran-cli.exe (the French catalogue is compiled into
# both), the Qt and MinGW run-time DLLs they load, the windows platform plugin and the
# Vista style, a Start menu entry; a per-machine install under Program Files\Lumeran,
# removed whole by the uninstall.
#   make-msi.sh <build dir> <Qt prefix> <version> <output.msi>
set -euo pipefail
build=$1 qt=$2 version=$3 out=$(realpath -m "$4")
gxx=x86_64-w64-mingw32-g++-posix
stage=$(mktemp -d)
trap '[ -n "${LUMERAN_KEEP_MSI_STAGE:-}" ] || rm -rf "$stage"' EXIT

mkdir -p "$stage/platforms" "$stage/styles"
cp "$build/gui/lumeran.exe" "$build/cli/lumeran-cli.exe" "$stage/"
for dll in Qt6Core Qt6Gui Qt6Widgets; do cp "$qt/bin/$dll.dll" "$stage/"; done
cp "$qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    cp "$(realpath "$($gxx -print-file-name=$dll)")" "$stage/"
done
x86_64-w64-mingw32-strip "$stage"/*.dll "$stage"/*.exe "$stage"/*/*.dll

# Every DLL a shipped file imports is shipped or is part of Windows.
missing=$(for f in "$stage"/*.exe "$stage"/*.dll "$stage"/*/*.dll; do
        x86_64-w64-mingw32-objdump -p "$f" | sed -n 's/^\tDLL Name: //p'
    done | sort -u | while read -r dll; do
        [ -e "$stage/$dll" ] && continue
        case "${dll,,}" in
            api-ms-win-*|kernel32.dll|user32.dll|gdi32.dll|advapi32.dll|shell32.dll|ole32.dll|oleaut32.dll|\
            comdlg32.dll|imm32.dll|winmm.dll|ws2_32.dll|uxtheme.dll|dwmapi.dll|msvcrt.dll|version.dll|\
            netapi32.dll|wldap32.dll|secur32.dll|shlwapi.dll|setupapi.dll|d3d9.dll|d3d11.dll|dxgi.dll|\
            d2d1.dll|dwrite.dll|mpr.dll|userenv.dll|authz.dll|winspool.drv|wtsapi32.dll|comctl32.dll|\
            crypt32.dll|bcrypt.dll|ntdll.dll|uiautomationcore.dll|shcore.dll|dxguid.dll) ;;
            *) echo "$dll" ;;
        esac
    done)
if [ -n "$missing" ]; then
    echo "make-msi: not shipped and not part of Windows: $missing" >&2
    exit 1
fi

# Stable identifiers: the same version gives the same product code.
guid() { python3 -c 'import sys, uuid; print(str(uuid.uuid5(uuid.NAMESPACE_URL, "lumeran:" + sys.argv[1])).upper())' "$1"; }
component() { # <id> <file path relative to the stage>
    local id=$1 file=$2
    printf '<Component Id="%s" Guid="%s" Win64="yes"><File Id="%s" Source="%s" KeyPath="yes"/></Component>\n' \
        "$id" "$(guid "file:$file")" "$id.f" "$file"
}
files=() refs=()
add() { files+=("$(component "$1" "$2")"); refs+=("<ComponentRef Id=\"$1\"/>"); }
n=0
for f in "$stage"/*.exe "$stage"/*.dll; do n=$((n + 1)); add "c$n" "$(basename "$f")"; done
platforms=$(component platform platforms/qwindows.dll)
styles=$(component style styles/qwindowsvistastyle.dll)
refs+=('<ComponentRef Id="platform"/>' '<ComponentRef Id="style"/>' '<ComponentRef Id="startmenu"/>')

cat >"$stage/lumeran.wxs" <<WXS
<?xml version="1.0" encoding="utf-8"?>
<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">
  <Product Id="$(guid "product:$version")" Name="Lumeran" Language="1033" Version="$version"
           Manufacturer="Lumeran" UpgradeCode="$(guid upgrade)">
    <Package InstallerVersion="500" Compressed="yes" InstallScope="perMachine"
             Description="Lumeran $version: finds Active Directory users and renames their CN from a formula"/>
    <Media Id="1" Cabinet="lumeran.cab" EmbedCab="yes"/>
    <Directory Id="TARGETDIR" Name="SourceDir">
      <Directory Id="ProgramFiles64Folder">
        <Directory Id="INSTALLDIR" Name="Lumeran">
          ${files[*]}
          <Directory Id="PLATFORMSDIR" Name="platforms">$platforms</Directory>
          <Directory Id="STYLESDIR" Name="styles">$styles</Directory>
        </Directory>
      </Directory>
      <Directory Id="ProgramMenuFolder">
        <Component Id="startmenu" Guid="$(guid startmenu)" Win64="yes">
          <Shortcut Id="shortcut" Name="Lumeran" Description="Find and rename Active Directory users"
                    Target="[INSTALLDIR]lumeran.exe" WorkingDirectory="INSTALLDIR"/>
          <RegistryValue Root="HKLM" Key="Software\\Lumeran" Name="StartMenuEntry" Type="integer" Value="1" KeyPath="yes"/>
        </Component>
      </Directory>
    </Directory>
    <Feature Id="Lumeran" Title="Lumeran" Level="1">
      ${refs[*]}
    </Feature>
  </Product>
</Wix>
WXS
# Sources are named from the stage, as wixl finds them.
(cd "$stage" && wixl -a x64 -o "$out" lumeran.wxs)
echo "$out"
