#!/usr/bin/env bash
# ./run bench: lumeran against the standard OpenLDAP tools on a 10,000-user test domain,
# and the log view against a bare text view. Every ratio comes from one run; the table
# quotes medians. LUMERAN_BENCH_RUNS sets the number of runs (default 3).
set -euo pipefail
build=$(cd "$1" && pwd)
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
fixture="$root/tests/fixtures/ad-domain"
runs=${LUMERAN_BENCH_RUNS:-3}
users=10000
renames=1000
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LUMERAN_BENCH_CLI="$build/cli/lumeran-cli"

median() { sort -g | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a/b}'; }

echo "bench: $runs runs each; the test domain holds $users users" >&2

# 1 and 4: the search of the OU, and the search's peak memory, in one domain.
"$fixture" --users "$users" -- "$root/bench/search-round.sh" "$runs" >"$work/search"

# 2: renames, each tool on a fresh copy of the domain.
for ((r = 1; r <= runs; r++)); do
    lumeran=$("$fixture" --users "$users" -- "$root/bench/rename-round.sh" lumeran "$renames")
    standard=$("$fixture" --users "$users" -- "$root/bench/rename-round.sh" ldapmodrdn "$renames")
    echo "$lumeran $standard $(ratio "$lumeran" "$standard")" >>"$work/rename"
    echo "bench: rename run $r: lumeran-cli $lumeran s, ldapmodrdn $standard s" >&2
done

# 3: the log view, with and without the highlighter.
QT_QPA_PLATFORM=offscreen "$build/bench/bench_logview" "$runs" >"$work/logview"

row() { # row LABEL FILE: columns "ours theirs ratio" per run
    local ours theirs r
    ours=$(awk '{print $1}' "$2" | median)
    theirs=$(awk '{print $2}' "$2" | median)
    r=$(awk '{print $3}' "$2" | median)
    printf '| %s | %s s | %s s | %s |\n' "$1" "$ours" "$theirs" "$r"
}

echo
echo "| measure (median of $runs) | lumeran | baseline | ratio (per run, median) |"
echo "|---|---|---|---|"
grep '^run' "$work/search" | cut -d' ' -f2- >"$work/search-runs"
row "search of $users users (lumeran-cli vs paged ldapsearch -Y GSSAPI)" "$work/search-runs"
row "rename of $renames users (lumeran-cli vs ldapmodrdn -r -f)" "$work/rename"
grep '^|' "$work/logview" || true
echo "| peak memory of lumeran-cli search, $users users | $(grep '^maxrss' "$work/search" | awk '{print $2}' | median) KiB | | |"
