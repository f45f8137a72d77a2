#!/usr/bin/env bash
# The directory suites with lumeran-cli.exe under Wine against the test domain: the
# Linux suites' programs (search, rename, journal, undo, the controller that stops,
# freezes or drops packets, Ctrl+C, Ctrl+Break and a closed console),
# each case run with the Windows program in place of the Linux one.
#   run-domain-suites.sh <Linux build dir> <Windows build dir> <Qt for Windows prefix>
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
linux=$1 windows=$2
export LUMERAN_QT_PREFIX=$3
export LUMERAN_TEST_CLI="$here/wine-cli" LUMERAN_WINE_CLI_EXE="$windows/cli/lumeran-cli-testbind.exe"
export LUMERAN_TEST_CONSOLE_EVENT="$here/wine-console-event"
export LUMERAN_WINE_CONSOLE_EVENT_EXE="$windows/tests/windows/console-event.exe"
source "$here/wine-env.sh"
ensure_locales
end_wine_server domain
state=$(mktemp -d)
trap 'rm -rf "$state"' EXIT
status=0
run() { # <suite> <users> <case>...
    local suite=$1 users=$2
    shift 2
    echo "== $suite under Wine: $*"
    "$root/tests/fixtures/ad-domain" --users "$users" -- env XDG_STATE_HOME="$state" \
        "$linux/tests/cli/$suite" "$@" || status=1
    end_wine_server domain
}
run tst_cli_domain 200 helpAndVersion searchListsOneRecordLinePerUser renamePassAndASecondPass \
    commaInTheFormula ordinaryUserIsRefused namesBeyondTheBasicPlaneAreUnchangedOnASecondPass \
    controllerGoesAwayDuringAPass:stopped controllerGoesAwayDuringAPass:frozen \
    "controllerGoesAwayDuringAPass:dropping packets" helpSaysWhatTheSystemDoes recordFileEncodings \
    "searchOverTls:plain LDAP on the TLS port is named as such"
# Windows has no SIGTERM (Wine ends the program on it): Ctrl+C (SIGINT, which Wine gives as
# Ctrl+C), Ctrl+Break and a closed console (wine-console-event) instead.
run tst_journal_domain 200 killedPassIsUndoneFromItsJournal nameChangedSinceThePass stoppedPass:SIGINT \
    stoppedPass:Ctrl+Break "stoppedPass:console closed" "signalWhileARenameIsOnTheWire:rename, SIGINT" \
    "signalWhileARenameIsOnTheWire:undo, SIGINT" journalPathBeyond260Characters
exit $status
