#!/usr/bin/env bash
# Inside a fresh test domain: renames the first N bulk users to "Family Given (uid)",
# with lumeran-cli, with lumeran-cli whose journal is written but never flushed to disk,
# or with ldapmodrdn on one connection, and prints the seconds taken.
#   rename-round.sh lumeran|lumeran-no-flush|ldapmodrdn N
set -euo pipefail
tool=$1
count=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# lumeran-cli's journal goes into the work directory, on the same file system as a user's.
export XDG_STATE_HOME="$work/state"
for ((i = 1; i <= count; i++)); do
    printf -v n '%05d' "$i"
    echo "Title $n;Given$n;Family$n;u$n;CN=user$n,$LUMERAN_TEST_BASE" >>"$work/records"
    printf 'CN=user%s,%s\nCN=Family%s Given%s (u%s)\n\n' "$n" "$LUMERAN_TEST_BASE" "$n" "$n" "$n" >>"$work/modrdn"
done
t0=$(date +%s.%N)
case "$tool" in
    lumeran | lumeran-no-flush)
        preload=""
        [ "$tool" = lumeran ] || preload=$LUMERAN_BENCH_NO_FLUSH
        LD_PRELOAD=$preload "$LUMERAN_BENCH_CLI" rename --server "$LUMERAN_TEST_SERVER" \
            --formula '%USER_LAST_NAME% %USER_FIRST_NAME% (%USER_ID%)' "$work/records" >"$work/out"
        [ "$(grep -c '^\[OK\]' "$work/out")" -eq "$count" ] ;;
    ldapmodrdn)
        ldapmodrdn -Y GSSAPI -N -Q -H "ldap://$LUMERAN_TEST_SERVER" -r -f "$work/modrdn" >/dev/null ;;
esac
t1=$(date +%s.%N)
awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.3f\n", b-a}'
