#!/usr/bin/env bash
# Inside a fresh test domain: renames the first N bulk users to "Family Given (uid)",
# with lumeran-cli, with lumeran-cli whose journal is written but never flushed to disk,
# or with ldapmodrdn on one connection, and prints "rename SECONDS". With DELAY_MS, the
# pass goes through a relay that delays each direction by that much (a WAN link, on the
# namespace's loopback), and the objects are then renamed back (lumeran-cli undo of the
# pass's journal, or ldapmodrdn of the old names): "undo SECONDS". lumeran-cli's passes
# also print "flushes K", the journal's flushes to disk, each pass's on its own line.
#   rename-round.sh lumeran|lumeran-no-flush|ldapmodrdn N [DELAY_MS]
set -euo pipefail
tool=$1
count=$2
delay=${3:-0}
work=$(mktemp -d)
relay_pid=""
trap '[ -z "$relay_pid" ] || kill "$relay_pid"; rm -rf "$work"' EXIT
# lumeran-cli's journal goes into the work directory, on the same file system as a user's.
export XDG_STATE_HOME="$work/state"
export LUMERAN_BENCH_FLUSH_COUNT="$work/flushes"
for ((i = 1; i <= count; i++)); do
    printf -v n '%05d' "$i"
    echo "Title $n;Given$n;Family$n;u$n;CN=user$n,$LUMERAN_TEST_BASE" >>"$work/records"
    printf 'CN=user%s,%s\nCN=Family%s Given%s (u%s)\n\n' "$n" "$LUMERAN_TEST_BASE" "$n" "$n" "$n" >>"$work/modrdn"
    printf 'CN=Family%s Given%s (u%s),%s\nCN=user%s\n\n' "$n" "$n" "$n" "$LUMERAN_TEST_BASE" "$n" >>"$work/modrdn-back"
done
server=$LUMERAN_TEST_SERVER
if [ "$delay" != 0 ]; then
    coproc RELAY { exec "$LUMERAN_BENCH_RELAY" 3890 389 "$delay"; }
    relay_pid=$RELAY_PID
    read -r _ <&"${RELAY[0]}"
    server="$LUMERAN_TEST_SERVER:3890"
fi
now() { date +%s.%N; }
seconds() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.3f\n", b-a}'; }
preload=$LUMERAN_BENCH_COUNT_FLUSHES
[ "$tool" != lumeran-no-flush ] || preload="$LUMERAN_BENCH_NO_FLUSH"
lumeran() { LD_PRELOAD=$preload "$LUMERAN_BENCH_CLI" "$@"; }
modrdn() { ldapmodrdn -Y GSSAPI -N -Q -H "ldap://$server" -r -f "$1" >/dev/null; }
# The copy of the domain just made, and whatever earlier rounds left, reach the disk
# before the clock starts: no pass pays for another's writes.
sync
t0=$(now)
case "$tool" in
    lumeran | lumeran-no-flush)
        lumeran rename --server "$server" --journal "$work/journal" \
            --formula '%USER_LAST_NAME% %USER_FIRST_NAME% (%USER_ID%)' "$work/records" >"$work/out"
        [ "$(grep -c '^\[OK\]' "$work/out")" -eq "$count" ] ;;
    ldapmodrdn)
        modrdn "$work/modrdn" ;;
esac
t1=$(now)
echo "rename $(seconds "$t0" "$t1")"
if [ "$delay" != 0 ]; then
    case "$tool" in
        lumeran | lumeran-no-flush)
            lumeran undo --server "$server" "$work/journal" >"$work/undo"
            [ "$(grep -c '^\[OK\]' "$work/undo")" -eq "$count" ] ;;
        ldapmodrdn)
            modrdn "$work/modrdn-back" ;;
    esac
    echo "undo $(seconds "$t1" "$(now)")"
fi
if [ -f "$work/flushes" ]; then
    while read -r k; do echo "flushes $k"; done <"$work/flushes"
fi
