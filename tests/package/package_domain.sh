#!/usr/bin/env bash
# The unpacked package's lumeran-cli against the test domain (run inside
# tests/fixtures/ad-domain): a search, a dry run and a real rename of one user.
#   package_domain.sh <folder of the .deb>
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/unpack.sh"
cli() { LC_ALL=C.UTF-8 "$usr/bin/lumeran-cli" "$@"; }

records=$scratch/users.txt
finds_the_users() {
    cli search >"$records" || return 1
    grep -qx "Mr;John;Doe;jdoe;CN=jdoe,$LUMERAN_TEST_BASE" "$records" || { cat "$records"; return 1; }
}
check "search finds the domain's users" finds_the_users

renames_one() {
    local formula='%USER_LAST_NAME% %USER_FIRST_NAME% (%USER_ID%)' out
    grep "^Mr;John;Doe;jdoe;" "$records" >"$scratch/one.txt" || return 1
    out=$(cli rename --dry-run --formula "$formula" "$scratch/one.txt") || { echo "$out"; return 1; }
    grep -qF "[MOVING]" <<<"$out" || { echo "$out"; return 1; }
    out=$(cli rename --formula "$formula" "$scratch/one.txt") || { echo "$out"; return 1; }
    grep -qF "[OK]" <<<"$out" || { echo "$out"; return 1; }
    cli search | grep -qx "Mr;John;Doe;jdoe;CN=Doe John (jdoe),$LUMERAN_TEST_BASE"
}
check "a dry run, then a rename that the next search shows" renames_one

finish
