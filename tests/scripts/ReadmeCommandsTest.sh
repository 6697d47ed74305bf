#!/usr/bin/env bash
# The commands the README names, as a newcomer would try them: every script and program it names
# exists and runs, the scripts parse, and the ones with a help text give it and exit 0.
#   ReadmeCommandsTest.sh SOURCE_FOLDER BUILD_FOLDER
set -euo pipefail
source_folder="$(cd "$1" && pwd)"
build_folder="$(cd "$2" && pwd)"
readme="$source_folder/README.md"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Every `./x`, `scripts/x`, `.ci/x` and `build/x` the README names in back quotes.
# The two commands of a fresh machine stand in its first lines, as code.
mapfile -t named < <({ grep -oE '`(\./|scripts/|\.ci/|build/)[A-Za-z0-9_./-]+' "$readme" | tr -d '`'
                       head -5 "$readme" | grep -oE '^ +\./[a-z]+\.sh' | tr -d ' '; } | sort -u)
[ "${#named[@]}" -ge 6 ] || fail "the README names only ${#named[@]} commands"
for command in "${named[@]}"; do
    case "$command" in
        build/*) path="$build_folder/${command#build/}" ;;
        *) path="$source_folder/${command#./}" ;;
    esac
    [ -x "$path" ] || { fail "$command is not an executable file ($path)"; continue; }
    if head -c 2 "$path" | grep -q '#!' && head -1 "$path" | grep -q bash; then
        bash -n "$path" || fail "$command does not parse"
    fi
done

"$source_folder/test.sh" --help | grep -q -- '--sanitize' || fail "./test.sh --help names no --sanitize"
"$build_folder/tools/brevandel-sim/brevandel-sim" --help | grep -q 'Usage: brevandel-sim' || fail "brevandel-sim --help"
# An option neither test.sh nor CTest knows is refused before anything is built.
if "$source_folder/test.sh" --no-such-option >/dev/null 2>&1; then
    fail "./test.sh took an unknown option"
fi

[ "$failures" -eq 0 ] && echo "every command the README names is there"
exit $((failures > 0))
