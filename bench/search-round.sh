#!/usr/bin/env bash
# Inside the test domain: times lumeran-cli search against a paged ldapsearch of the
# same five values, run for run, then the search's peak memory.
#   search-round.sh RUNS   prints "run OURS THEIRS RATIO" lines and "maxrss KIB" lines
set -euo pipefail
runs=$1
now() { date +%s.%N; }
# A fresh controller reads its database from disk on the first search (31 s against 19 s at
# 100,000 users): one search, not timed, first, so that neither program pays for it.
ldapsearch -Y GSSAPI -N -Q -LLL -E pr=1000/noprompt -H "ldap://$LUMERAN_TEST_SERVER" -b "$LUMERAN_TEST_BASE" \
    '(ObjectClass=user)' dn >/dev/null
for ((r = 1; r <= runs; r++)); do
    t0=$(now)
    "$LUMERAN_BENCH_CLI" search --server "$LUMERAN_TEST_SERVER" --base "$LUMERAN_TEST_BASE" >/dev/null
    t1=$(now)
    ldapsearch -Y GSSAPI -N -Q -LLL -E pr=1000/noprompt -H "ldap://$LUMERAN_TEST_SERVER" -b "$LUMERAN_TEST_BASE" \
        '(ObjectClass=user)' sAMAccountName sn givenName title >/dev/null
    t2=$(now)
    awk -v a="$t0" -v b="$t1" -v c="$t2" 'BEGIN {printf "run %.3f %.3f %.2f\n", b-a, c-b, (b-a)/(c-b)}'
    echo "bench: search run $r done" >&2
done
for ((r = 1; r <= runs; r++)); do
    /usr/bin/time -f 'maxrss %M' "$LUMERAN_BENCH_CLI" search --server "$LUMERAN_TEST_SERVER" \
        --base "$LUMERAN_TEST_BASE" 2>&1 >/dev/null | grep '^maxrss'
done
