# Sourced by the Wine test scripts: runs Windows programs of a build under Wine 8.0
# (Debian's wine64, beside Wine's libraries), in a prefix of their own made once with
# Wine's fonts (Tahoma) linked in. Needs LUMERAN_QT_PREFIX (Qt for Windows).
#   wine_prefix <name>   sets WINEPREFIX to ~/.cache/lumeran/wine/<name>, made if missing
#   winpath <path>       the path as Windows programs under Wine see it (Z:\...)
: "${LUMERAN_QT_PREFIX:?Qt for Windows prefix}"
WINE=$(command -v wine64 || echo /usr/lib/wine/wine64)
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
gxx=x86_64-w64-mingw32-g++-posix

winpath() { printf 'Z:%s' "$(realpath -m "$1" | tr / '\\')"; }

# The Qt and MinGW run-time DLLs, found through WINEPATH.
WINEPATH="$(winpath "$LUMERAN_QT_PREFIX/bin");$(winpath "$(dirname "$(realpath "$($gxx -print-file-name=libstdc++-6.dll)")")");$(winpath "$(dirname "$(realpath "$($gxx -print-file-name=libwinpthread-1.dll)")")")"
export WINEPATH
# Qt's plug-ins (the windows platform, the Vista style); Wine passes no QT_* variable on,
# so each is given in its WINE-prefixed form too.
export QT_PLUGIN_PATH="$(winpath "$LUMERAN_QT_PREFIX/plugins")"
export WINEQT_PLUGIN_PATH="$QT_PLUGIN_PATH"

wine_prefix() {
    export WINEPREFIX="${XDG_CACHE_HOME:-$HOME/.cache}/lumeran/wine/$1"
    [ -f "$WINEPREFIX/.lumeran-ready" ] && return 0
    mkdir -p "$WINEPREFIX"
    "$WINE" wineboot -i >/dev/null 2>&1 || true
    "$(dirname "$WINE")/wineserver" -w 2>/dev/null || true
    # Wine loads none of fonts-wine's faces until they are in the prefix's Fonts folder.
    local fonts="$WINEPREFIX/drive_c/windows/Fonts"
    mkdir -p "$fonts"
    for f in /usr/share/wine/fonts/*; do ln -sf "$f" "$fonts/"; done
    touch "$WINEPREFIX/.lumeran-ready"
}

# Ends the prefix's Wine server: the next domain fixture's programs must get one of
# their own, in their own network namespace (a server lingers for a few seconds).
end_wine_server() { # <prefix name>
    WINEPREFIX="${XDG_CACHE_HOME:-$HOME/.cache}/lumeran/wine/$1" "$(dirname "$WINE")/wineserver" -k 2>/dev/null || true
}

# Wine takes the user's locale (and language) from LANG only where glibc has that
# locale: the two languages of the program are made once.
ensure_locales() {
    local language
    for language in en_US fr_FR; do
        locale -a | grep -qix "$language.utf8" || localedef -i "$language" -f UTF-8 "$language.UTF-8"
    done
}

# The logon variables the program should see: Wine puts the computer's name in place
# of LOGONSERVER and USERDOMAIN unless the logon's own registry key holds them.
set_logon_variables() { # <LOGONSERVER> <USERDOMAIN> <USERDNSDOMAIN>
    "$WINE" reg add 'HKCU\Volatile Environment' /v LOGONSERVER /d "$1" /f >/dev/null 2>&1
    "$WINE" reg add 'HKCU\Volatile Environment' /v USERDOMAIN /d "$2" /f >/dev/null 2>&1
    "$WINE" reg add 'HKCU\Volatile Environment' /v USERDNSDOMAIN /d "$3" /f >/dev/null 2>&1
}
