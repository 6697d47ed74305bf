#!/usr/bin/env bash
# Builds the benchmarks of two commits and runs them in turn, several rounds, then prints each
# figure's median on both sides and the ratio new/old, with the machine's load over the runs.
#   scripts/bench-compare.sh [--rounds N] [--bench 'bench_Startup bench_Librarian:Browser'] \
#                            [--filter REGEX] [--work DIR] OLD NEW
# OLD and NEW are anything git names a commit by. Each commit is unpacked into a folder of its own
# under the work folder (default: kx-bench-compare in the temporary folder), with its own build
# folder compiled through ccache; both are kept, so that a second comparison of the same commits
# builds nothing. The rounds alternate the order (old then new, new then old, ...), so that a
# machine that slows down or speeds up during the comparison weighs on both sides alike.
# A benchmark program that only NEW has (one written for the change) runs from NEW's build on both
# sides, given the other side's programs in KX_BENCH_PROGRAMS (the folder holding velmora and
# brevandel-sim), so that it measures OLD's editor too. --filter goes to every program as
# --benchmark_filter; a program named as NAME:REGEX takes that filter instead. Without a DISPLAY the runs get a private X server (scripts/with-display.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
source_tree="$(pwd)"

rounds=3
benches=""
filter=""
work="${TMPDIR:-/tmp}/kx-bench-compare"
while [ $# -gt 2 ]; do
    case "$1" in
    --rounds) rounds="$2"; shift 2 ;;
    --bench) benches="${2//,/ }"; shift 2 ;;
    --filter) filter="$2"; shift 2 ;;
    --work) work="$2"; shift 2 ;;
    *) echo "bench-compare.sh: unknown option $1" >&2; exit 2 ;;
    esac
done
if [ $# -ne 2 ]; then
    echo "usage: scripts/bench-compare.sh [--rounds N] [--bench NAMES] [--filter REGEX] [--work DIR] OLD NEW" >&2
    exit 2
fi
if ! [[ "$rounds" =~ ^[1-9][0-9]*$ ]]; then
    echo "bench-compare.sh: --rounds takes a positive number" >&2
    exit 2
fi
old="$(git rev-parse --verify "$1^{commit}")"
new="$(git rev-parse --verify "$2^{commit}")"
mkdir -p "$work"

# The commit's tree, unpacked once, and its benchmarks and programs built; prints the build folder.
build_commit() {
    local commit="$1" tree="$work/${1:0:12}"
    if [ ! -f "$tree/.unpacked" ]; then
        rm -rf "$tree"
        mkdir -p "$tree"
        git -C "$source_tree" archive "$commit" | tar -x -C "$tree"
        touch "$tree/.unpacked"
    fi
    (
        cd "$tree"
        unset CCACHE_BASEDIR # build.sh sets it to the tree, so that objects are shared between trees
        KX_BUILD_TARGETS=benches scripts/build.sh build >"$tree/build.log" 2>&1 || exit 1
        # The programs a benchmark may start, where the commit has them.
        local programs=() targets
        targets="$(ninja -C build -t targets all 2>/dev/null)"
        for program in velmora brevandel-sim; do
            if grep -q "^$program:" <<<"$targets"; then programs+=("$program"); fi
        done
        if [ ${#programs[@]} -gt 0 ]; then
            KX_BUILD_TARGETS="${programs[*]}" scripts/build.sh build >>"$tree/build.log" 2>&1 || exit 1
        fi
    ) || { echo "bench-compare.sh: building ${commit:0:12} failed, see $tree/build.log" >&2; return 1; }
    echo "$tree/build"
}

echo "building ${old:0:12} (old) and ${new:0:12} (new) under $work" >&2
old_build="$(build_commit "$old")"
new_build="$(build_commit "$new")"

if [ -z "$benches" ]; then
    benches="$(cd "$new_build/bench" && ls bench_* 2>/dev/null | tr '\n' ' ')"
fi
results="$work/results-${old:0:12}-${new:0:12}-$(date +%Y%m%d%H%M%S)"
mkdir -p "$results"

# One side's run of one benchmark program, its figures as JSON and the load before it.
run_side() {
    local side="$1" build="$2" bench="${3%%:*}" round="$4" program own_filter="$filter"
    [[ "$3" == *:* ]] && own_filter="${3#*:}"
    program="$build/bench/$bench"
    [ -x "$program" ] || program="$new_build/bench/$bench"
    if [ ! -x "$program" ]; then
        echo "bench-compare.sh: no $bench in either build" >&2
        return 1
    fi
    local arguments=(--benchmark_format=json "--benchmark_out=$results/$side-$bench-$round.json"
                     --benchmark_out_format=json --benchmark_min_time=0.2)
    [ -n "$own_filter" ] && arguments+=("--benchmark_filter=$own_filter")
    echo "$side $bench $round $(cut -d' ' -f1-3 /proc/loadavg)" >>"$results/load.txt"
    echo "round $round: $side $bench" >&2
    KX_BENCH_PROGRAMS="$build" scripts/with-display.sh "$program" "${arguments[@]}" \
        >"$results/$side-$bench-$round.log" 2>&1 \
        || echo "bench-compare.sh: $side $bench round $round failed (see $results/$side-$bench-$round.log)" >&2
}

for round in $(seq 1 "$rounds"); do
    for bench in $benches; do
        if [ $((round % 2)) = 1 ]; then
            run_side old "$old_build" "$bench" "$round"
            run_side new "$new_build" "$bench" "$round"
        else
            run_side new "$new_build" "$bench" "$round"
            run_side old "$old_build" "$bench" "$round"
        fi
    done
done
echo "$(cut -d' ' -f1-3 /proc/loadavg)" >"$results/load-end.txt"

python3 - "$results" "${old:0:12}" "${new:0:12}" "$rounds" "$(nproc)" <<'PYTHON'
import glob, json, os, statistics, sys

results, old, new, rounds, cores = sys.argv[1:6]
figures = {}  # (bench, name, figure) -> {side: [values]}
order = []
for path in sorted(glob.glob(os.path.join(results, "*.json"))):
    side, rest = os.path.basename(path).split("-", 1)
    bench = rest.rsplit("-", 1)[0]
    try:
        with open(path) as file:
            runs = json.load(file).get("benchmarks", [])
    except (OSError, ValueError):
        continue
    for run in runs:
        if run.get("run_type") == "aggregate" or run.get("error_occurred"):
            continue
        unit = run.get("time_unit", "ns")
        values = {"real_time_" + unit: run.get("real_time"), "cpu_time_" + unit: run.get("cpu_time")}
        skip = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads", "iterations",
                "real_time", "cpu_time", "time_unit", "family_index", "per_family_instance_index", "aggregate_name",
                "error_occurred", "error_message"}
        values.update({key: value for key, value in run.items() if key not in skip and isinstance(value, (int, float))})
        for figure, value in values.items():
            if value is None:
                continue
            key = (bench, run["name"], figure)
            if key not in figures:
                figures[key] = {"old": [], "new": []}
                order.append(key)
            figures[key][side].append(float(value))

def shown(values):
    if not values:
        return "—", "—"
    median = statistics.median(values)
    return f"{median:.4g}", f"{min(values):.4g}–{max(values):.4g}"

print(f"\n{old} (old) against {new} (new), {rounds} alternating rounds, medians\n")
print("| benchmark | figure | old | new | new/old | old range | new range |")
print("|---|---|---|---|---|---|---|")
for key in order:
    bench, name, figure = key
    old_values, new_values = figures[key]["old"], figures[key]["new"]
    old_median, old_range = shown(old_values)
    new_median, new_range = shown(new_values)
    ratio = "—"
    if old_values and new_values and statistics.median(old_values) != 0:
        ratio = f"{statistics.median(new_values) / statistics.median(old_values):.2f}"
    print(f"| {bench.removeprefix('bench_')}/{name} | {figure} | {old_median} | {new_median} | {ratio} | {old_range} | {new_range} |")

loads = []
with open(os.path.join(results, "load.txt")) as file:
    loads = [float(line.split()[3]) for line in file if len(line.split()) >= 4]
if loads:
    print(f"\nMachine load (1-minute average before each run, {cores} cores): "
          f"min {min(loads):.2f}, median {statistics.median(loads):.2f}, max {max(loads):.2f}")
print(f"Each run's output: {results}")
PYTHON
