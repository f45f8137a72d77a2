#!/usr/bin/env bash
# Writes the MSI: lumeran.exe and lumeran-cli.exe (the French catalogue is compiled into
# both), the Qt and MinGW run-time DLLs they load, the windows platform plugin and the
# Vista style, the README, a Start menu entry; a per-machine install under Program
# Files\Lumeran (INSTALLDIR on the command line chooses another folder), removed whole
# by the uninstall. A newer version replaces an older one in place, in the folder the
# older was installed in; an older one over a newer is refused; the same package again
# repairs.
#   make-msi.sh <build dir> <Qt prefix> <version> <output.msi>
# The version is the project's; another one (a later package of the same programs, as
# the MSI test makes) changes the product code, the README's heading and the summary.
set -euo pipefail
build=$1 qt=$2 version=$3 out=$(realpath -m "$4")
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
ico="$build/gui/artwork/icons/lumeran.ico"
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
# The README as the help link of Programs and Features opens it, headed by the package's version.
{ printf 'Lumeran %s for Windows\r\n\r\n' "$version"; sed 's/$/\r/' "$root/README.md"; } >"$stage/README.txt"
cp "$ico" "$stage/lumeran.ico"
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
for f in "$stage"/*.exe "$stage"/*.dll "$stage/README.txt"; do n=$((n + 1)); add "c$n" "$(basename "$f")"; done
platforms=$(component platform platforms/qwindows.dll)
styles=$(component style styles/qwindowsvistastyle.dll)
refs+=('<ComponentRef Id="platform"/>' '<ComponentRef Id="style"/>' '<ComponentRef Id="folder"/>' '<ComponentRef Id="displayicon"/>'
      '<ComponentRef Id="startmenu"/>')

description="Finds Active Directory users and renames their CN from a formula"
cat >"$stage/lumeran.wxs" <<WXS
<?xml version="1.0" encoding="utf-8"?>
<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">
  <Product Id="$(guid "product:$version")" Name="Lumeran" Language="1033" Version="$version"
           Manufacturer="The Lumeran developers" UpgradeCode="$(guid upgrade)">
    <Package InstallerVersion="500" Compressed="yes" InstallScope="perMachine"
             Manufacturer="The Lumeran developers" Keywords="Installer, Active Directory, LDAP"
             Description="Lumeran $version: $description"
             Comments="Lumeran $version for Windows 10, Windows 11 and Windows Server (x64): $description"/>
    <Media Id="1" Cabinet="lumeran.cab" EmbedCab="yes"/>

    <!-- Older versions are found and removed before this one is installed (the Upgrade
         table's range is widened below); a newer one refuses the install. -->
    <MajorUpgrade DowngradeErrorMessage="A newer version of Lumeran is already installed. To install this older one, uninstall the newer first."/>

    <!-- The folder of the installed version, so that an upgrade goes where the older was. -->
    <Property Id="LUMERANFOLDER">
      <RegistrySearch Id="LumeranFolder" Root="HKLM" Key="Software\\Lumeran" Name="InstallDir" Type="raw" Win64="yes"/>
    </Property>
    <CustomAction Id="KeepFolder" Property="INSTALLDIR" Value="[LUMERANFOLDER]" Execute="immediate"/>
    <!-- /i of the installed package again repairs it: every file is written anew. -->
    <CustomAction Id="RepairAll" Property="REINSTALL" Value="ALL" Execute="immediate"/>
    <CustomAction Id="RepairMode" Property="REINSTALLMODE" Value="amus" Execute="immediate"/>
    <CustomAction Id="HelpLink" Property="ARPHELPLINK" Value="[INSTALLDIR]README.txt" Execute="immediate"/>
    <CustomAction Id="Location" Property="ARPINSTALLLOCATION" Value="[INSTALLDIR]" Execute="immediate"/>

    <!-- Programs and Features: the icon, the publisher (Manufacturer), the version, the help link. -->
    <Icon Id="lumeran.ico" SourceFile="lumeran.ico"/>
    <Property Id="ARPPRODUCTICON" Value="lumeran.ico"/>
    <Property Id="ARPCOMMENTS" Value="$description"/>
    <Property Id="ARPNOMODIFY" Value="1"/>

    <Directory Id="TARGETDIR" Name="SourceDir">
      <Directory Id="ProgramFiles64Folder">
        <Directory Id="INSTALLDIR" Name="Lumeran">
          ${files[*]}
          <Directory Id="PLATFORMSDIR" Name="platforms">$platforms</Directory>
          <Directory Id="STYLESDIR" Name="styles">$styles</Directory>
          <Component Id="folder" Guid="$(guid folder)" Win64="yes">
            <RegistryValue Root="HKLM" Key="Software\\Lumeran" Name="InstallDir" Type="string" Value="[INSTALLDIR]" KeyPath="yes"/>
          </Component>
          <!-- The icon again where lists other than Windows' own (Wine's among them) look. -->
          <Component Id="displayicon" Guid="$(guid "displayicon:$version")" Win64="yes">
            <RegistryValue Root="HKLM" Key="Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\[ProductCode]"
                           Name="DisplayIcon" Type="string" Value="[INSTALLDIR]lumeran.exe,0" KeyPath="yes"/>
          </Component>
        </Directory>
      </Directory>
      <Directory Id="ProgramMenuFolder">
        <Component Id="startmenu" Guid="$(guid startmenu)" Win64="yes">
          <Shortcut Id="shortcut" Name="Lumeran" Description="Find and rename Active Directory users"
                    Target="[INSTALLDIR]lumeran.exe" WorkingDirectory="INSTALLDIR" Icon="lumeran.ico"/>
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

# What wixl 0.101 cannot say, written into its tables:
# - the upgrade range includes this version (513: features migrated, maximum included):
#   Windows Installer compares three parts of a version, so a package that differs from
#   the installed one in the fourth only (2.1.0.1 over 2.1.0.0) replaces it in place
#   rather than installing beside it; the same holds the other way round;
# - the custom actions at fixed places, as wixl orders "After" and "Before" unreliably:
#   the repair and the remembered folder after AppSearch and before costing, the help
#   link and the location once the folder is resolved.
when="Installed AND NOT REMOVE AND NOT REINSTALL AND NOT UPGRADINGPRODUCTCODE"
sql() { msibuild "$out" -q "$1"; }
sql "DELETE FROM \`Upgrade\` WHERE \`ActionProperty\` = 'WIX_UPGRADE_DETECTED'"
sql "INSERT INTO \`Upgrade\` (\`UpgradeCode\`, \`VersionMax\`, \`Attributes\`, \`ActionProperty\`)
     VALUES ('{$(guid upgrade)}', '$version', 513, 'WIX_UPGRADE_DETECTED')"
sequence() { # <action> <condition> <number>
    sql "INSERT INTO \`InstallExecuteSequence\` (\`Action\`, \`Condition\`, \`Sequence\`) VALUES ('$1', '$2', $3)"
}
sequence RepairAll "$when" 701
sequence RepairMode "$when" 702
sequence KeepFolder "LUMERANFOLDER AND NOT INSTALLDIR" 703
sequence HelpLink "" 1001
sequence Location "" 1002
echo "$out"
