#!/usr/bin/env bash
# ./run bench: lumeran against the standard OpenLDAP tools on test domains of 1,000,
# 10,000 and 100,000 users, the window against the command line, a rename pass with and
# without its journal's flushes, and the log view against a bare text view. Every ratio
# comes from one run; the tables quote medians.
# LUMERAN_BENCH_RUNS sets the number of runs (default 3), LUMERAN_BENCH_USERS the
# domain sizes of the search rows (default "1000 10000 100000"; the window row uses
# the largest), LUMERAN_BENCH_PASS_USERS the domain of the window's rename pass (5000).
#   run-bench.sh BUILD            everything
#   run-bench.sh BUILD window     only the window's rename pass against lumeran-cli
#   run-bench.sh BUILD edits      only single edits in the log view (a few minutes)
#   run-bench.sh BUILD rename     only the rename rows
set -euo pipefail
build=$(cd "$1" && pwd)
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Single edits in the log view holding 10,000 and 100,000 lines, against a bare
# QPlainTextEdit, under an X server (select-all fills the primary selection there).
edit_table() {
    xvfb-run -a -s "-screen 0 1280x800x24" "$build/bench/bench_logedit" "${LUMERAN_BENCH_RUNS:-5}" 10000 100000
}
if [ "${2:-}" = edits ]; then
    echo "bench: single edits in the log view, median of ${LUMERAN_BENCH_RUNS:-5} runs" >&2
    edit_table
    exit 0
fi
fixture="$root/tests/fixtures/ad-domain"
runs=${LUMERAN_BENCH_RUNS:-3}
read -r -a sizes <<<"${LUMERAN_BENCH_USERS:-1000 10000 100000}"
largest=${sizes[-1]}
renames=1000
rename_users=10000
# Through the relay each request costs a round trip for the standard tool: fewer renames.
relay_renames=${LUMERAN_BENCH_RELAY_RENAMES:-200}
relay_delay_ms=10
only=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LUMERAN_BENCH_CLI="${LUMERAN_BENCH_CLI:-$build/cli/lumeran-cli}" # another build, to compare
export LUMERAN_BENCH_WINDOW="$build/tools/window_demo"
export LUMERAN_BENCH_NO_FLUSH="$build/bench/libbench_no_flush.so"
export LUMERAN_BENCH_COUNT_FLUSHES="$build/bench/libbench_count_flushes.so"
export LUMERAN_BENCH_RELAY="$build/bench/delay_relay"

median() { sort -g | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a/b}'; }
column_median() { awk -v c="$1" '{print $c}' "$2" | median; }

echo "bench: $runs runs each; search on ${sizes[*]} users, the window on $largest" >&2

# The window's rename pass alone (./run bench window).
pass_users=${LUMERAN_BENCH_PASS_USERS:-5000}
if [ "$only" = window ]; then
    "$fixture" --users "$pass_users" -- xvfb-run -a -s "-screen 0 1280x800x24" \
        "$root/bench/window-pass-round.sh" "$runs" >"$work/window-pass"
    grep '^pass' "$work/window-pass" | cut -d' ' -f2- | awk -v n="$pass_users" -v r="$runs" '
        {w[NR]=$1; c[NR]=$2; q[NR]=$3}
        END {
            printf "| rename pass of %s users, %s runs | window | lumeran-cli | ratio |\n|---|---|---|---|\n", n, r
            for (i = 1; i <= NR; i++) printf "| run %d | %s s | %s s | %s |\n", i, w[i], c[i], q[i]
        }'
    exit 0
fi

# 1: the search of the OU and its peak memory, per domain size.
[ "$only" = rename ] && sizes=()
for users in "${sizes[@]}"; do
    "$fixture" --users "$users" -- "$root/bench/search-round.sh" "$runs" >"$work/search-$users"
    grep '^run' "$work/search-$users" | cut -d' ' -f2- >"$work/search-runs-$users"
done

# 2b: a rename pass of every user in the window, against lumeran-cli rename of the same.
[ "$only" = rename ] || "$fixture" --users "$pass_users" -- xvfb-run -a -s "-screen 0 1280x800x24" \
    "$root/bench/window-pass-round.sh" "$runs" >"$work/window-pass"
[ "$only" = rename ] || grep '^pass' "$work/window-pass" | cut -d' ' -f2- >"$work/window-pass-runs"

# 2: the window finding the users of the largest domain, against the command line.
[ "$only" = rename ] || "$fixture" --users "$largest" -- xvfb-run -a -s "-screen 0 1280x800x24" "$root/bench/window-round.sh" "$runs" \
    >"$work/window"
[ "$only" = rename ] || grep '^window' "$work/window" | cut -d' ' -f2- >"$work/window-runs"

# 3: renames, each on a fresh copy of the domain: lumeran-cli with its journal, the same
# without the journal's flushes, and ldapmodrdn; then both through the delaying relay,
# each pass renamed back the same way.
value() { grep "^$1 " <<<"$2" | sed -n "${3:-1}p" | cut -d' ' -f2; }
for ((r = 1; r <= runs; r++)); do
    round() { "$fixture" --users "$rename_users" -- "$root/bench/rename-round.sh" "$@"; }
    lumeran=$(round lumeran "$renames")
    unflushed=$(round lumeran-no-flush "$renames")
    standard=$(round ldapmodrdn "$renames")
    far=$(round lumeran "$relay_renames" "$relay_delay_ms")
    far_standard=$(round ldapmodrdn "$relay_renames" "$relay_delay_ms")
    ours=$(value rename "$lumeran")
    theirs=$(value rename "$standard")
    echo "$ours $theirs $(ratio "$ours" "$theirs")" >>"$work/rename"
    echo "$(value rename "$unflushed") $theirs $(ratio "$(value rename "$unflushed")" "$theirs")" >>"$work/rename-unflushed"
    echo "$(value rename "$far") $(value rename "$far_standard") $(ratio "$(value rename "$far")" "$(value rename "$far_standard")")" >>"$work/rename-relay"
    echo "$(value undo "$far") $(value undo "$far_standard") $(ratio "$(value undo "$far")" "$(value undo "$far_standard")")" >>"$work/undo-relay"
    echo "$(value flushes "$lumeran") $renames $(ratio "$(( $(value flushes "$lumeran") * 1000 ))" "$renames")" >>"$work/flushes"
    echo "bench: rename run $r: lumeran-cli $ours s, without the journal's flushes $(value rename "$unflushed") s, ldapmodrdn $theirs s;" \
        "through the relay $(value rename "$far") s and undo $(value undo "$far") s, ldapmodrdn $(value rename "$far_standard") s and back $(value undo "$far_standard") s;" \
        "$(value flushes "$lumeran") flushes" >&2
done

# 4: the log view, with and without the highlighter; then single edits in it.
if [ "$only" != rename ]; then
    QT_QPA_PLATFORM=offscreen "$build/bench/bench_logview" "$runs" >"$work/logview"
    edit_table >"$work/logedit"
fi

row() { # row LABEL FILE: columns "ours theirs ratio" per run
    printf '| %s | %s s | %s s | %s |\n' "$1" "$(column_median 1 "$2")" "$(column_median 2 "$2")" \
        "$(column_median 3 "$2")"
}

if [ "$only" != rename ]; then
    echo
    echo "| search of N users: lumeran-cli vs paged ldapsearch -Y GSSAPI (median of $runs) | lumeran-cli | ldapsearch | ratio (per run, median) | lumeran-cli per user | peak RSS | peak RSS per user above the smallest domain |"
    echo "|---|---|---|---|---|---|---|"
    smallest_rss=""
    for users in "${sizes[@]}"; do
        ours=$(column_median 1 "$work/search-runs-$users")
        rss=$(grep '^maxrss' "$work/search-$users" | awk '{print $2}' | median)
        [ -n "$smallest_rss" ] || smallest_rss=$rss
        per_user=$(awk -v t="$ours" -v n="$users" 'BEGIN {printf "%.0f", t * 1e6 / n}')
        above=$(awk -v r="$rss" -v s="$smallest_rss" -v n="$users" -v m="${sizes[0]}" \
            'BEGIN {if (n == m) print "-"; else printf "%.2f KiB", (r - s) / (n - m)}')
        printf '| %s users | %s s | %s s | %s | %s us | %.1f MiB | %s |\n' "$users" "$ours" \
            "$(column_median 2 "$work/search-runs-$users")" "$(column_median 3 "$work/search-runs-$users")" \
            "$per_user" "$(awk -v r="$rss" 'BEGIN {print r / 1024}')" "$above"
    done
fi
echo
echo "| measure (median of $runs) | lumeran | baseline | ratio (per run, median) |"
echo "|---|---|---|---|"
[ "$only" = rename ] || row "the window finding $largest users (demo program under Xvfb) vs lumeran-cli search" "$work/window-runs"
[ "$only" = rename ] || row "a rename pass of the $pass_users users in the window (demo program under Xvfb) vs lumeran-cli rename" "$work/window-pass-runs"
row "rename of $renames users (lumeran-cli vs ldapmodrdn -r -f)" "$work/rename"
row "the same without the journal's flushes to disk" "$work/rename-unflushed"
row "rename of $relay_renames users through a relay adding $relay_delay_ms ms each way" "$work/rename-relay"
row "undo of that pass vs ldapmodrdn renaming them back, through the relay" "$work/undo-relay"
printf '| flushes to disk per 1,000 renames (the pass of %s) | %s | | |\n' "$renames" "$(column_median 3 "$work/flushes" | awk '{printf "%.0f", $1}')"
if [ "$only" != rename ]; then
    grep '^|' "$work/logview" || true
    echo
    cat "$work/logedit"
fi
