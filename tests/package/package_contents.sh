#!/usr/bin/env bash
# The Debian package as a user installs it, unpacked into a scratch root: its control
# fields, its programs, man pages, completion, desktop entry and AppStream metadata.
#   package_contents.sh <folder of the .deb>
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/unpack.sh"

contains() { grep -qF -- "$2" <<<"$1" || { echo "missing '$2' in:"; echo "$1"; return 1; }; }

depends_on() {
    local depends
    depends=$(dpkg-deb -f "$deb" Depends)
    for p in libsasl2-modules-gssapi-mit krb5-user fonts-wine fonts-liberation2 libqt6widgets6 libldap-2.5-0 libkrb5-3; do
        contains "$depends" "$p" || return 1
    done
}
check "Depends: linked libraries (shlibdeps) and the run-time needs" depends_on

files_in_place() {
    local f
    for f in bin/lumeran bin/lumeran-cli share/applications/lumeran.desktop \
             share/icons/hicolor/48x48/apps/lumeran.png share/icons/hicolor/256x256/apps/lumeran.png \
             share/metainfo/org.lumeran.lumeran.metainfo.xml share/man/man1/lumeran.1.gz share/man/man1/lumeran-cli.1.gz \
             share/bash-completion/completions/lumeran-cli share/doc/lumeran/copyright \
             share/doc/lumeran/changelog.gz; do
        [ -s "$usr/$f" ] || { echo "no /usr/$f"; return 1; }
    done
}
check "the programs and their files under /usr" files_in_place

cli_help() {
    local out
    out=$(LC_ALL=C.UTF-8 "$usr/bin/lumeran-cli" --help) || return 1
    contains "$out" "lumeran-cli search" && contains "$out" "lumeran-cli rename"
}
check "lumeran-cli --help runs from the scratch root" cli_help

# The window's program answers --version without a display.
versions() {
    local out expected
    expected=$(dpkg-deb -f "$deb" Version)
    out=$(QT_QPA_PLATFORM=offscreen "$usr/bin/lumeran" --version 2>/dev/null) || return 1
    [ "$out" = "lumeran $expected" ] || { echo "lumeran --version: $out"; return 1; }
    out=$("$usr/bin/lumeran-cli" --version) || return 1
    [ "$out" = "lumeran-cli $expected" ] || { echo "lumeran-cli --version: $out"; return 1; }
}
check "lumeran --version and lumeran-cli --version give the package's version" versions

# man -l renders the page without a groff warning; the options come from --help.
man_renders() {
    local page=$1 out warnings
    shift
    out=$(LC_ALL=C.UTF-8 MANWIDTH=100 man -l "$usr/share/man/man1/$page.1.gz" 2>/dev/null) || return 1
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=100 man --warnings -l "$usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
    [ -z "$warnings" ] || { echo "$warnings"; return 1; }
    for text in NAME SYNOPSIS DESCRIPTION "SEE ALSO" "$@"; do
        contains "$out" "$text" || return 1
    done
}
check "man lumeran-cli renders" man_renders lumeran-cli "lumeran-cli rename --formula F" --server --scope --formula --dry-run kinit
check "man lumeran renders" man_renders lumeran "lumeran [options]" --version kinit

# completes WORDS...: the completions bash offers for the last word of the command line.
completes() {
    LC_ALL=C.UTF-8 PATH="$usr/bin:$PATH" bash -c '
        . /usr/share/bash-completion/bash_completion
        . "$1/share/bash-completion/completions/lumeran-cli"
        shift
        COMP_WORDS=(lumeran-cli "$@")
        COMP_CWORD=${#COMP_WORDS[@]}
        COMP_CWORD=$((COMP_CWORD - 1))
        COMP_LINE="${COMP_WORDS[*]}"
        COMP_POINT=${#COMP_LINE}
        _lumeran_cli lumeran-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        printf "%s\n" "${COMPREPLY[@]}" | sort' completes "$usr" "$@"
}
offers() {
    local expected=$1 got
    shift
    got=$(completes "$@" | tr '\n' ' ')
    [ "$got" = "$expected " ] || { echo "for '$*': got '$got', expected '$expected'"; return 1; }
}
check "completion: the commands" offers "rename search undo" ""
check "completion: a command from its first letters" offers "rename" re
check "completion: the program's own options" offers "--help --version" --
check "completion: search options, read from its --help" offers "--base --filter --port --scope --server" search --
check "completion: rename options, read from its --help" offers "--dry-run --formula --in-flight --journal --server" rename --
check "completion: undo options, read from its --help" offers "--dry-run --in-flight --journal --server" undo --
check "completion: --scope values" offers "base one sub" search --scope ""
check "completion: nothing proposed for a free value" offers "" search --server ""
files_for_rename() {
    local dir
    dir=$(mktemp -d) && touch "$dir/users.txt" "$dir/users-old.txt" && cd "$dir" || return 1
    offers "users-old.txt users.txt" rename --formula F us
    local status=$?
    rm -rf "$dir"
    return $status
}
check "completion: rename's FILE from the files" files_for_rename

# GPL-3.0-or-later, named by its SPDX identifier where the tools read it.
licence_named() {
    grep -qx 'License: GPL-3.0-or-later' "$usr/share/doc/lumeran/copyright" || { echo "copyright: no GPL-3.0-or-later"; return 1; }
    grep -qF '<project_license>GPL-3.0-or-later</project_license>' "$usr/share/metainfo/org.lumeran.lumeran.metainfo.xml" \
        || { echo "metainfo: no project_license GPL-3.0-or-later"; return 1; }
}
check "the licence: GPL-3.0-or-later in the copyright file and the AppStream metadata" licence_named

# Built as Debian 12 builds its own programs: PIE, stack protector, _FORTIFY_SOURCE, full
# RELRO and immediate binding (hardening-check fails on any that is missing; control-flow
# protection is beyond Debian 12's defaults, and stack clash protection it only reports).
# The window makes no call that _FORTIFY_SOURCE can check (see the lintian override): the
# flag shows in lumeran-cli, built with the same flags.
hardened() {
    local beyond=(--nocfprotection)
    [ -z "${LUMERAN_SANITIZED:-}" ] || beyond+=(--nofortify)
    hardening-check "${beyond[@]}" "$usr/bin/lumeran-cli" && hardening-check "${beyond[@]}" --nofortify "$usr/bin/lumeran"
}
check "both programs are hardened" hardened

check "the desktop entry is valid" desktop-file-validate "$usr/share/applications/lumeran.desktop"
check "the AppStream metadata is valid" appstreamcli validate --no-net --pedantic "$usr/share/metainfo/org.lumeran.lumeran.metainfo.xml"

finish
