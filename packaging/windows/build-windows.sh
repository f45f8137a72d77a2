#!/usr/bin/env bash
# ./run windows [test]: Qt for Windows (build-qt.sh, cached), then lumeran.exe,
# lumeran-cli.exe and the MSI in build-windows. With "test": the MSI under Wine, the
# Windows suites under Wine, and the domain suites with lumeran-cli-testbind.exe (the
# same program binding with the test domain's explicit credentials, since Wine cannot
# bind as the logged-on user; the programs in the MSI have no such bind).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build="${LUMERAN_WINDOWS_BUILD_DIR:-$root/build-windows}"

qt=$("$here/build-qt.sh")
"$qt/bin/qt-cmake" -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
if [ "${1:-}" = test ]; then
    cmake --build "$build" -j "$(nproc)"
fi
cmake --build "$build" -j "$(nproc)" --target lumeran_msi
# The programs that ship have no explicit-credential bind at all.
"$root/tests/windows/release-has-no-test-bind.sh" "$build/gui/lumeran.exe" "$build/cli/lumeran-cli.exe"
version=$(sed -n 's/^project(lumeran VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
msi="$build/lumeran-$version-x64.msi"
echo "$msi"
[ "${1:-}" = test ] || exit 0

# The MSI installed and removed under Wine; the installed window's picture beside it.
"$root/tests/windows/msi-under-wine.sh" "$msi" "$version" "$build/installed-window.png" "$build" "$qt"
(cd "$build" && ctest --output-on-failure --timeout 1500)
# The domain suites are the Linux ones, running the Windows lumeran-cli-testbind.exe.
linux="${LUMERAN_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$linux" -G Ninja >/dev/null
cmake --build "$linux" --target tst_cli_domain tst_journal_domain lumeran-cli
"$root/tests/windows/run-domain-suites.sh" "$linux" "$build" "$qt"
