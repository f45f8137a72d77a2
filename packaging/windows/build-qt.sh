#!/usr/bin/env bash
# Builds Qt for Windows (qtbase: Core, Gui, Widgets, Test, the windows platform plugin and the
# Vista style) from Debian's own qt6-base source with Debian's MinGW, once: the result is cached
# under the user's cache directory, keyed by Qt's version and these options, and a second run
# only prints where it is.
# usage: build-qt.sh  -> prints the Qt prefix on standard output
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
toolchain="$here/toolchain-mingw64.cmake"

# The host Qt's version: the host tools (moc, rcc, uic) must match the target libraries.
version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
options=(-xplatform win32-g++ -qt-host-path /usr -release -shared
    -nomake tests -nomake examples -no-opengl -no-dbus -no-icu -no-pkg-config
    -qt-zlib -qt-pcre -qt-libpng -qt-libjpeg -qt-harfbuzz -no-freetype
    -no-feature-sql -no-feature-network -no-feature-concurrent -no-feature-xml
    -no-feature-printsupport -no-feature-tabletevent)
key=$(printf '%s\n' "$version" "${options[@]}" | cat - "$toolchain" | sha256sum | cut -c1-12)
cache="${XDG_CACHE_HOME:-$HOME/.cache}/lumeran/qt-windows"
prefix="$cache/qt-${version%%+*}-$key"

if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

# Debian's source packages: a deb-src line beside the binary one, added once.
if ! apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null | grep -q '^Sources$'; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo tee /etc/apt/sources.list.d/lumeran-deb-src.sources >/dev/null <<SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
    $sudo apt-get update -qq
fi

work="$cache/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work"
cd "$work"
echo "build-qt: fetching qt6-base $version source" >&2
apt-get source -qq --download-only "qt6-base=$version" >&2
dpkg-source -x qt6-base_*.dsc src >&2
mkdir build
cd build
echo "build-qt: configuring (a first build takes about 16 minutes on 2 cores)" >&2
../src/configure -prefix "$prefix" "${options[@]}" \
    -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >configure.log 2>&1 \
    || { tail -40 configure.log >&2; exit 1; }
cmake --build . -j "$(nproc)" >build.log 2>&1 || { tail -60 build.log >&2; exit 1; }
cmake --install . >install.log 2>&1 || { tail -40 install.log >&2; exit 1; }
touch "$prefix/.complete"
cd /
rm -rf "$work"
echo "$prefix"
