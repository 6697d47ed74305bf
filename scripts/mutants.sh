#!/usr/bin/env bash
# The project's own mutation check, run by hand (never in CI): each row of scripts/mutants.table is
# a small fault a careless change could make where a player would notice. Every fault is put into
# a scratch clone of the committed tree, one at a time; only what it touches is rebuilt and only
# the tests named in its row are run. A fault the tests catch is "killed"; one they miss
# "survived", and wants a test. The clone is removed afterwards.
#   scripts/mutants.sh [NAME...]      the rows of those names (default: every row)
# KX_BUILD_JOBS sets the compilers at once (default 3: the machine is shared); KX_MUTANTS_KEEP=1
# keeps the clone for a look (its path is printed). Exit status 1 when any fault survived.
set -euo pipefail
cd "$(dirname "$0")/.."
repo="$(pwd)"
table="$repo/scripts/mutants.table"
jobs="${KX_BUILD_JOBS:-3}"
wanted=("$@")

scratch="$(mktemp -d /tmp/kx-mutants.XXXXXX)"
cleanup() {
    if [ "${KX_MUTANTS_KEEP:-0}" = 1 ]; then
        echo "mutants.sh: clone kept at $scratch"
    else
        rm -rf "$scratch"
    fi
}
trap cleanup EXIT

trim() { sed -e 's/^[[:space:]]*//' -e 's/[[:space:]]*$//' <<<"$1"; }

is_wanted() {
    [ ${#wanted[@]} -eq 0 ] && return 0
    local name
    for name in "${wanted[@]}"; do [ "$name" = "$1" ] && return 0; done
    return 1
}

# Rows: NAME | FILE | SED SCRIPT | CTEST REGEX | BUILD TARGETS (optional, space-separated). With
# targets, only the tests of those executables run (each executable's tests carry its label).
# Fields are split at " | " (a bar with a blank either side), which no fault needs in its script.
rows=()
while IFS= read -r line || [ -n "$line" ]; do
    [[ -z "${line//[[:space:]]/}" || "$line" =~ ^[[:space:]]*# ]] && continue
    rows+=("$line")
done <"$table"

echo "mutants.sh: cloning $(git rev-parse --short HEAD) into $scratch"
git clone --quiet --shared "$repo" "$scratch/tree"
git -C "$scratch/tree" checkout --quiet "$(git rev-parse HEAD)"
clone="$scratch/tree"
build="$clone/build"
log="$scratch/log"

# The targets the chosen rows name, built once before the first fault; a row naming none needs
# the whole tree.
first_targets=""
for row in "${rows[@]}"; do
    IFS=$'\x1f' read -r -a fields <<<"${row// | /$'\x1f'}"
    is_wanted "$(trim "${fields[0]:-}")" || continue
    named="$(trim "${fields[4]:-}")"
    if [ -z "$named" ]; then
        first_targets=""
        break
    fi
    first_targets="$first_targets $named"
done
first_targets="$(tr ' ' '\n' <<<"$first_targets" | sed '/^$/d' | sort -u | paste -sd' ' -)"
echo "mutants.sh: building the clone once (${first_targets:-every target}; the shared compiler cache serves most of it)"
if ! KX_BUILD_JOBS="$jobs" KX_BUILD_TARGETS="$first_targets" "$clone/scripts/build.sh" "$build" >"$log" 2>&1; then
    tail -30 "$log"
    echo "mutants.sh: the unchanged clone does not build" >&2
    exit 2
fi

results=()
survivors=0
for row in "${rows[@]}"; do
    IFS=$'\x1f' read -r -a fields <<<"${row// | /$'\x1f'}"
    name="$(trim "${fields[0]:-}")"
    file="$(trim "${fields[1]:-}")"
    script="$(trim "${fields[2]:-}")"
    tests="$(trim "${fields[3]:-}")"
    targets="$(trim "${fields[4]:-}")"
    is_wanted "$name" || continue
    if [ -z "$name" ] || [ -z "$file" ] || [ -z "$script" ] || [ -z "$tests" ]; then
        echo "mutants.sh: a row lacks a field: $row" >&2
        exit 2
    fi
    if [ ! -f "$clone/$file" ]; then
        results+=("$name|$file|not applied: no such file|")
        survivors=$((survivors + 1))
        continue
    fi
    sed -i -e "$script" "$clone/$file"
    if git -C "$clone" diff --quiet -- "$file"; then
        results+=("$name|$file|not applied: the script changed nothing|")
        survivors=$((survivors + 1))
        continue
    fi
    echo "mutants.sh: $name ($file)"
    verdict=""
    if ! KX_BUILD_JOBS="$jobs" KX_BUILD_TARGETS="$targets" "$clone/scripts/build.sh" "$build" >"$log" 2>&1; then
        verdict="killed by the compiler"
    else
        # Only the tests of the rebuilt executables: the others still hold the unchanged code. The
        # player's scenarios carry the label "acceptance", not their executable's name.
        labels=()
        if [ -n "$targets" ]; then
            labels=(-L "^($(sed -e 's/\bvelmora_acceptance\b/acceptance/g' -e 's/_tests\b//g' -e 's/ \+/|/g' <<<"$targets"))\$")
        fi
        (
            cd "$build"
            "$clone/scripts/with-display.sh" --private ctest --output-on-failure --parallel "$jobs" --timeout 300 \
                -R "$tests" "${labels[@]}" >"$log" 2>&1
        ) && ran=0 || ran=$?
        if ! grep -q "tests passed\|tests failed" "$log" || grep -q "No tests were found" "$log"; then
            verdict="no test ran"
        elif [ "$ran" -ne 0 ]; then
            failed="$(awk '/The following tests FAILED:/ { listed = 1; next } listed && / - / { print $3 }' "$log" |
                head -3 | paste -sd, -)"
            verdict="killed by ${failed:-$tests}"
        fi
    fi
    if [ -z "$verdict" ] || [ "$verdict" = "no test ran" ]; then
        results+=("$name|$file|survived${verdict:+ ($verdict)}|$tests")
        survivors=$((survivors + 1))
    else
        results+=("$name|$file|$verdict|")
    fi
    echo "  $(cut -d'|' -f3 <<<"${results[-1]}")"
    git -C "$clone" checkout --quiet -- "$file"
done

echo
printf '%-34s %-62s %s\n' "fault" "file" "result"
for result in "${results[@]}"; do
    IFS='|' read -r name file verdict _ <<<"$result"
    printf '%-34s %-62s %s\n' "$name" "$file" "$verdict"
done
echo "mutants.sh: ${#results[@]} faults, $survivors not killed"
[ "$survivors" -eq 0 ]
