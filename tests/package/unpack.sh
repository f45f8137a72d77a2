# Sourced by the package tests: unpacks the one lumeran_*.deb of the folder $1 into a
# scratch root removed on exit, and gives check/finish for grouped cases.
deb_dir=${1:?usage: $0 <folder of the .deb>}
shopt -s nullglob
debs=("$deb_dir"/lumeran_*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "expected one lumeran_*.deb in $deb_dir, found ${#debs[@]}" >&2; exit 1; }
deb=${debs[0]}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$deb" "$scratch"
usr=$scratch/usr

passed=0
failed=0
# check NAME COMMAND...: one case; its output is shown when it fails.
check() {
    local name=$1 out
    shift
    if out=$("$@" 2>&1); then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        printf 'FAIL: %s\n%s\n' "$name" "$out"
    fi
}
finish() {
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
}
