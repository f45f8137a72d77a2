#!/usr/bin/env bash
# ./run bench: lumeran against the standard OpenLDAP tools on test domains of 1,000,
# 10,000 and 100,000 users, the window against the command line, a rename pass with and
# without its journal's flushes, and the log view against a bare text view. Every ratio
# comes from one run; the tables quote medians.
# LUMERAN_BENCH_RUNS sets the number of runs (default 3), LUMERAN_BENCH_USERS the
# domain sizes of the search rows (default "1000 10000 100000"; the window row uses
# the largest).
#   run-bench.sh BUILD            everything
#   run-bench.sh BUILD edits      only single edits in the log view (a few minutes)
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
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LUMERAN_BENCH_CLI="$build/cli/lumeran-cli"
export LUMERAN_BENCH_WINDOW="$build/tools/window_demo"
export LUMERAN_BENCH_NO_FLUSH="$build/bench/libbench_no_flush.so"

median() { sort -g | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a/b}'; }
column_median() { awk -v c="$1" '{print $c}' "$2" | median; }

echo "bench: $runs runs each; search on ${sizes[*]} users, the window on $largest" >&2

# 1: the search of the OU and its peak memory, per domain size.
for users in "${sizes[@]}"; do
    "$fixture" --users "$users" -- "$root/bench/search-round.sh" "$runs" >"$work/search-$users"
    grep '^run' "$work/search-$users" | cut -d' ' -f2- >"$work/search-runs-$users"
done

# 2: the window finding the users of the largest domain, against the command line.
"$fixture" --users "$largest" -- xvfb-run -a -s "-screen 0 1280x800x24" "$root/bench/window-round.sh" "$runs" \
    >"$work/window"
grep '^window' "$work/window" | cut -d' ' -f2- >"$work/window-runs"

# 3: renames, each on a fresh copy of the domain: lumeran-cli with its journal, the same
# without the journal's flushes, and ldapmodrdn.
for ((r = 1; r <= runs; r++)); do
    lumeran=$("$fixture" --users "$rename_users" -- "$root/bench/rename-round.sh" lumeran "$renames")
    unflushed=$("$fixture" --users "$rename_users" -- "$root/bench/rename-round.sh" lumeran-no-flush "$renames")
    standard=$("$fixture" --users "$rename_users" -- "$root/bench/rename-round.sh" ldapmodrdn "$renames")
    echo "$lumeran $standard $(ratio "$lumeran" "$standard")" >>"$work/rename"
    echo "$unflushed $standard $(ratio "$unflushed" "$standard")" >>"$work/rename-unflushed"
    echo "bench: rename run $r: lumeran-cli $lumeran s, without the journal's flushes $unflushed s, ldapmodrdn $standard s" >&2
done

# 4: the log view, with and without the highlighter; then single edits in it.
QT_QPA_PLATFORM=offscreen "$build/bench/bench_logview" "$runs" >"$work/logview"
edit_table >"$work/logedit"

row() { # row LABEL FILE: columns "ours theirs ratio" per run
    printf '| %s | %s s | %s s | %s |\n' "$1" "$(column_median 1 "$2")" "$(column_median 2 "$2")" \
        "$(column_median 3 "$2")"
}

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
echo
echo "| measure (median of $runs) | lumeran | baseline | ratio (per run, median) |"
echo "|---|---|---|---|"
row "the window finding $largest users (demo program under Xvfb) vs lumeran-cli search" "$work/window-runs"
row "rename of $renames users (lumeran-cli vs ldapmodrdn -r -f)" "$work/rename"
row "the same without the journal's flushes to disk" "$work/rename-unflushed"
grep '^|' "$work/logview" || true
echo
cat "$work/logedit"
