#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   ./test.sh             the normal build (build/)
#   ./test.sh --sanitize  AddressSanitizer + UndefinedBehaviorSanitizer (build-asan/)
#   ./test.sh --tsan      ThreadSanitizer (build-tsan/)
# --sanitize and --tsan may stand anywhere among the arguments; every other argument goes to ctest
# (for example -R Strings or -L kxcore).
set -euo pipefail
cd "$(dirname "$0")"

usage() {
    sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'
}

refuse() {
    echo "test.sh: $1" >&2
    echo "The script's own options are --sanitize and --tsan; the others are ctest's (ctest --help)." >&2
    exit 2
}

# ctest ignores arguments it does not know, so a mistyped option would vanish without a word: every
# option is checked against the script's own and the ones ctest's help lists.
ctest_help="$(ctest --help)"
ctest_options="$(grep -E '^ +-' <<<"$ctest_help" | grep -oE '(^|[ ,])-{1,2}[A-Za-z][-A-Za-z0-9_]*' | tr -d ' ,')"
ctest_value_options="$(grep -E '^ +-' <<<"$ctest_help" | grep -oE -- '-{1,2}[A-Za-z][-A-Za-z0-9_]* <' | sed 's/ <$//')"

is_listed() { grep -qxF -- "$1" <<<"$2"; }

is_ctest_option() {
    is_listed "${1%%=*}" "$ctest_options" && return 0
    # A short option with its value attached, as in -j8.
    [[ "$1" != --* && ${#1} -gt 2 ]] && is_listed "${1:0:2}" "$ctest_options"
}

folder=build
options=()
chosen=""
ctest_args=()
expect_value=0
for argument in "$@"; do
    if ((expect_value)); then
        ctest_args+=("$argument")
        expect_value=0
        continue
    fi
    case "$argument" in
        --sanitize|--tsan)
            if [[ -n "$chosen" && "$chosen" != "$argument" ]]; then
                refuse "$chosen and $argument cannot be combined: choose one sanitizer build"
            fi
            chosen="$argument" ;;
        -h|--help)
            usage
            exit 0 ;;
        -*)
            is_ctest_option "$argument" || refuse "unknown option $argument"
            is_listed "$argument" "$ctest_value_options" && expect_value=1
            ctest_args+=("$argument") ;;
        *)
            ctest_args+=("$argument") ;;
    esac
done
sanitizer=""
case "$chosen" in
    --sanitize) folder=build-asan; sanitizer=address ;;
    --tsan)     folder=build-tsan; sanitizer=thread ;;
esac
if [ -n "$sanitizer" ]; then
    options=(-DKX_SANITIZE="$sanitizer")
fi

scripts/install-deps.sh
scripts/build.sh "$folder" "${options[@]}"

. scripts/test-environment.sh "$sanitizer"
cd "$folder"
scripts_dir="$(cd .. && pwd)/scripts"
# Window tests always run on a private X server, never on the desktop of whoever runs the suite.
exec "$scripts_dir/with-display.sh" --private ctest --output-on-failure --parallel "$(nproc)" --timeout 300 "${ctest_args[@]}"
