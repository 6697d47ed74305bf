#!/usr/bin/env bash
# Runs the suite again and again on a machine it loads itself, to find the tests that pass on a
# quiet machine only: CTest runs twice as many tests at once as there are cores, and one busy loop
# per core competes with them. Prints every test that failed and in how many of the runs.
#   scripts/soak.sh [--runs N] [--sanitize] [CTEST ARGUMENTS...]
# --runs N     how many times to run the suite (5 unless given)
# --sanitize   the AddressSanitizer + UndefinedBehaviorSanitizer build (build-asan/)
# Every other argument goes to ctest and chooses a subset, for example -L velmora or -R OverMidi.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=5
folder=build
sanitizer=""
options=()
ctest_args=()
while (($#)); do
    case "$1" in
        --runs)
            [[ "${2:-}" =~ ^[1-9][0-9]*$ ]] || { echo "soak.sh: --runs takes a count of runs" >&2; exit 2; }
            runs="$2"
            shift ;;
        --sanitize) folder=build-asan; sanitizer=address; options=(-DKX_SANITIZE=address) ;;
        -h|--help) sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) ctest_args+=("$1") ;;
    esac
    shift
done

scripts/install-deps.sh
scripts/build.sh "$folder" "${options[@]}"

. scripts/test-environment.sh "$sanitizer"

cores="$(nproc)"
logs="$(mktemp -d)"
load=()
run_pid=""
# A process and everything it started, children first.
kill_tree() {
    local child
    for child in $(ps -o pid= --ppid "$1"); do
        kill_tree "$child"
    done
    kill "$1" 2>/dev/null || true
}
stop() {
    [[ -n "$run_pid" ]] && kill_tree "$run_pid"
    for pid in "${load[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
}
trap stop EXIT
trap 'exit 130' INT TERM
for _ in $(seq "$cores"); do
    (while :; do :; done) &
    load+=($!)
done

declare -A failures=()
green=0
for run in $(seq "$runs"); do
    failed_list="$folder/Testing/Temporary/LastTestsFailed.log"
    rm -f "$failed_list"
    log="$logs/run-$run.log"
    # In the background, so that a signal to the script is taken at once rather than after the run.
    (cd "$folder" && exec ../scripts/with-display.sh --private \
        ctest --output-on-failure --parallel "$((2 * cores))" --timeout 300 "${ctest_args[@]}") >"$log" 2>&1 &
    run_pid=$!
    status=0
    wait "$run_pid" || status=$?
    run_pid=""
    if ((status == 0)); then
        green=$((green + 1))
        echo "run $run of $runs: green"
        continue
    fi
    echo "run $run of $runs: failed (output in $log)"
    if [[ ! -s "$failed_list" ]]; then
        failures["(the run itself, see $log)"]=$((${failures["(the run itself, see $log)"]:-0} + 1))
        continue
    fi
    # Each line is "<number>:<test name>".
    while IFS= read -r line; do
        name="${line#*:}"
        failures["$name"]=$((${failures["$name"]:-0} + 1))
    done <"$failed_list"
done

echo
echo "soak: $folder, ${ctest_args[*]:-the whole suite}, $runs runs at $((2 * cores)) tests at once beside $cores busy loops"
echo "green runs: $green of $runs"
if ((green == runs)); then
    echo "no test failed"
    rm -rf "$logs"
    exit 0
fi
printf '%-8s %s\n' "failed" "test"
for name in "${!failures[@]}"; do
    printf '%-8s %s\n' "${failures[$name]}/$runs" "$name"
done | sort -t/ -k1,1nr
exit 1
