#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in a build directory of their own and runs each
# for SECONDS, one after the other. Inputs found along the way are kept in the build
# directory (fuzz/work/<target>), findings are written as fuzz/findings/<target>/crash-*;
# one summary line per target. --merge adds to the checked-in corpus only the kept inputs
# that reach code it does not (libFuzzer -merge=1), to keep it small.
# usage: run-fuzz.sh BUILD_DIR [SECONDS] [TARGET...]     (SECONDS: 60 when not given)
#        run-fuzz.sh BUILD_DIR --merge [TARGET...]
set -euo pipefail
src=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$1
shift
mode=run
seconds=60
if [ "${1:-}" = "--merge" ]; then
    mode=merge
    shift
elif [[ "${1:-}" =~ ^[0-9]+$ ]]; then
    seconds=$1
    shift
fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for dir in "$src"/fuzz/corpus/*/; do
        targets+=("$(basename "$dir")")
    done
fi

cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DLUMERAN_FUZZ=ON >/dev/null
cmake --build "$build" -j 2 --target "${targets[@]}"

status=0
for target in "${targets[@]}"; do
    corpus="$src/fuzz/corpus/$target"
    work="$build/fuzz/work/$target"
    findings="$build/fuzz/findings/$target"
    log="$build/fuzz/$target.log"
    mkdir -p "$work" "$findings"
    if [ "$mode" = merge ]; then
        "$build/fuzz/$target" -merge=1 "$corpus" "$work" 2>"$log"
        echo "$target: $(find "$corpus" -type f | wc -l) corpus files"
        continue
    fi
    started=$SECONDS
    # The work folder comes first: libFuzzer writes what it finds into the first folder.
    if "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$findings/" "$work" "$corpus" 2>"$log"; then
        outcome="no finding"
    else
        outcome="FINDING (see $log and $findings)"
        status=1
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    echo "$target: ${runs:-?} executions in $((SECONDS - started)) s, $(find "$work" -type f | wc -l) inputs kept, $outcome"
done
exit $status
