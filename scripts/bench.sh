#!/usr/bin/env bash
# Builds and runs every benchmark and prints their figures.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
KX_BUILD_TARGETS=benches scripts/build.sh build
for bench in build/bench/bench_*; do
    [ -x "$bench" ] || continue
    echo "== $(basename "$bench")"
    "$bench" --benchmark_min_time=0.2 "$@"
done
