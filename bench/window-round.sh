#!/usr/bin/env bash
# Inside the test domain, under an X server (xvfb-run): times the window finding the
# users (the demo program: one click on Find, then it quits) against lumeran-cli search
# of the same, run for run.
#   window-round.sh RUNS   prints "window OURS CLI RATIO" lines
set -euo pipefail
runs=$1
now() { date +%s.%N; }
picture=$(mktemp --suffix .png)
trap 'rm -f "$picture"' EXIT
# The controller's first search reads its database from disk: one, not timed, first.
ldapsearch -Y GSSAPI -N -Q -LLL -E pr=1000/noprompt -H "ldap://$LUMERAN_TEST_SERVER" -b "$LUMERAN_TEST_BASE" \
    '(ObjectClass=user)' dn >/dev/null
for ((r = 1; r <= runs; r++)); do
    t0=$(now)
    "$LUMERAN_BENCH_WINDOW" "$picture"
    t1=$(now)
    "$LUMERAN_BENCH_CLI" search --server "$LUMERAN_TEST_SERVER" --base "$LUMERAN_TEST_BASE" >/dev/null
    t2=$(now)
    awk -v a="$t0" -v b="$t1" -v c="$t2" 'BEGIN {printf "window %.3f %.3f %.2f\n", b-a, c-b, (b-a)/(c-b)}'
    echo "bench: window run $r done" >&2
done
