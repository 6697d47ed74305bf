#!/usr/bin/env bash
# Configures (once) and builds one build folder. Usage: scripts/build.sh FOLDER [cmake options...]
# KX_BUILD_JOBS sets how many compilers run at once (default: one per core); KX_BUILD_TARGETS, a
# space-separated list, builds only those targets and what they need (default: the whole tree).
set -euo pipefail
cd "$(dirname "$0")/.."
folder="$1"; shift
# ccache (when present) shares objects between checkouts of this tree at other paths.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(pwd)}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
if [ ! -f "$folder/build.ninja" ]; then
    launcher=()
    if command -v ccache >/dev/null 2>&1; then
        launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi
    cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@"
fi
targets=()
if [ -n "${KX_BUILD_TARGETS:-}" ]; then
    read -r -a names <<<"$KX_BUILD_TARGETS"
    targets=(--target "${names[@]}")
fi
cmake --build "$folder" --parallel "${KX_BUILD_JOBS:-$(nproc)}" "${targets[@]}"
