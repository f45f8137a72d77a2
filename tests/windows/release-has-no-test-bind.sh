#!/usr/bin/env bash
# The programs that ship cannot bind with explicit credentials: neither holds the names
# of the test build's credential variables, nor the code that reads them.
#   release-has-no-test-bind.sh <exe>...
set -euo pipefail
status=0
for exe in "$@"; do
    for needle in LUMERAN_TEST_BIND_USER LUMERAN_TEST_BIND_PASSWORD; do
        # The texts are UTF-8 in the program (qEnvironmentVariable takes a char name).
        if grep -q -a -F "$needle" "$exe"; then
            echo "release-has-no-test-bind: $exe holds $needle" >&2
            status=1
        fi
    done
done
[ $status -eq 0 ] && echo "release-has-no-test-bind: none of $# programs holds the test bind"
exit $status
