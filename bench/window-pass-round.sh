#!/usr/bin/env bash
# Inside the test domain, under an X server (xvfb-run): times a rename pass of every user in
# the window (the demo program: Find, then Rename; the click's own time) against
# lumeran-cli rename of the lines a search gives, run for run. Each pass renames every user
# to a name of its own, so both do the same work.
#   window-pass-round.sh RUNS   prints "pass OURS CLI RATIO" lines
set -euo pipefail
runs=$1
state=$(mktemp -d)
records=$(mktemp)
trap 'rm -rf "$state" "$records"' EXIT
export XDG_STATE_HOME=$state
ldapsearch -Y GSSAPI -N -Q -LLL -E pr=1000/noprompt -H "ldap://$LUMERAN_TEST_SERVER" -b "$LUMERAN_TEST_BASE" \
    '(ObjectClass=user)' dn >/dev/null
for ((r = 1; r <= runs; r++)); do
    ours=$("$LUMERAN_BENCH_WINDOW" --pass "Window$r %USER_ID%" | sed -n 's/^pass //p')
    "$LUMERAN_BENCH_CLI" search --server "$LUMERAN_TEST_SERVER" --base "$LUMERAN_TEST_BASE" >"$records"
    sync
    t0=$(date +%s.%N)
    "$LUMERAN_BENCH_CLI" rename --server "$LUMERAN_TEST_SERVER" --formula "Cli$r %USER_ID%" "$records" >/dev/null
    t1=$(date +%s.%N)
    awk -v a="$ours" -v b="$t0" -v c="$t1" 'BEGIN {printf "pass %.3f %.3f %.2f\n", a, c-b, a/(c-b)}'
    echo "bench: window pass run $r done" >&2
    sync
done
