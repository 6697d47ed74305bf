#!/usr/bin/env bash
# Runs one libFuzzer target. Usage: scripts/fuzz.sh NAME SECONDS
set -euo pipefail
cd "$(dirname "$0")/.."
name="$1"; seconds="${2:-60}"
scripts/install-deps.sh
# ccache (when present) keeps a rebuild after a small change small, as in scripts/build.sh.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(pwd)}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
if [ ! -f build-fuzz/build.ninja ]; then
    launcher=()
    if command -v ccache >/dev/null 2>&1; then
        launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKX_FUZZ=ON "${launcher[@]}"
fi
cmake --build build-fuzz --target "fuzz_${name}" --parallel "${KX_BUILD_JOBS:-$(nproc)}"
work="build-fuzz/corpus-${name}"
mkdir -p "$work"
# Findings (crash-*, leak-*) go beside the work corpus, not into the source tree.
exec "build-fuzz/fuzz/fuzz_${name}" "$work" "fuzz/corpus/${name}" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="build-fuzz/"
