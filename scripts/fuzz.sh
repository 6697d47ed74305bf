#!/usr/bin/env bash
# Runs one libFuzzer target. Usage: scripts/fuzz.sh NAME SECONDS
set -euo pipefail
cd "$(dirname "$0")/.."
name="$1"; seconds="${2:-60}"
scripts/install-deps.sh
if [ ! -f build-fuzz/build.ninja ]; then
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKX_FUZZ=ON
fi
cmake --build build-fuzz --target "fuzz_${name}" --parallel "$(nproc)"
work="build-fuzz/corpus-${name}"
mkdir -p "$work"
# Findings (crash-*, leak-*) go beside the work corpus, not into the source tree.
exec "build-fuzz/fuzz/fuzz_${name}" "$work" "fuzz/corpus/${name}" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="build-fuzz/"
