#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   ./test.sh             the normal build (build/)
#   ./test.sh --sanitize  AddressSanitizer + UndefinedBehaviorSanitizer (build-asan/)
#   ./test.sh --tsan      ThreadSanitizer (build-tsan/)
# Further arguments go to ctest (for example -R Strings or -L kxcore).
set -euo pipefail
cd "$(dirname "$0")"

folder=build
options=()
case "${1:-}" in
    --sanitize) folder=build-asan; options=(-DKX_SANITIZE=address); shift ;;
    --tsan)     folder=build-tsan; options=(-DKX_SANITIZE=thread); shift ;;
esac

scripts/install-deps.sh
scripts/build.sh "$folder" "${options[@]}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$(pwd)/scripts/lsan.supp}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1 second_deadlock_stack=1}"
cd "$folder"
scripts_dir="$(cd .. && pwd)/scripts"
exec "$scripts_dir/with-display.sh" ctest --output-on-failure --parallel "$(nproc)" --timeout 300 "$@"
