#!/usr/bin/env bash
# The installer launcher starts on a desktop without the editor's libraries: the only shared
# libraries it asks the loader for are the C library's own (libc, libm).
#   LauncherNeedsOnlyTheCLibraryTest.sh LAUNCHER
set -euo pipefail
launcher="$1"
needed="$(readelf -d "$launcher" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')"
echo "$needed"
others="$(grep -vxE 'libc\.so\.6|libm\.so\.6|ld-linux-x86-64\.so\.2' <<<"$needed" || true)"
if [ -n "$others" ]; then
    echo "FAIL: the launcher needs $(tr '\n' ' ' <<<"$others")"
    exit 1
fi
echo PASS
