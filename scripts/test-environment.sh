# The environment the suite runs in, shared by test.sh and soak.sh; sourced, with the build's
# sanitizer (empty, address or thread) as its argument:
#   . scripts/test-environment.sh address
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$(pwd)/scripts/lsan.supp}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1 second_deadlock_stack=1}"
if [ "${1:-}" = address ]; then
    # Mesa's software renderer keeps a rasterising thread per core and a shader-cache thread. At
    # exit LeakSanitizer stops every thread for its check, and that stop crashed ("Tracer caught
    # signal 11") after the GL test of an offscreen context had passed, within a few repeats under
    # CTest. With either setting alone it passed 60 repeats; with both, the check meets none of them.
    export LP_NUM_THREADS="${LP_NUM_THREADS:-0}"
    export MESA_SHADER_CACHE_DISABLE="${MESA_SHADER_CACHE_DISABLE:-true}"
fi
