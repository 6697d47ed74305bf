#!/usr/bin/env bash
# The chaos run: the built editor on a private desktop (X server and window manager) with the
# simulated instrument, fed seeded random mouse, key, window and instrument input (faults, unplug,
# silence). It reports crashes, sanitizer reports, hangs (no answer to the window manager's ping
# for 5 s), malformed documents in HOME at the end and the editor's memory at the start and end.
# Every action goes to a log; the same seed makes the same actions again. Never part of .ci/run.
#   scripts/monkey.sh [--minutes N] [--seed S] [--sanitize]
# --sanitize runs the AddressSanitizer + UndefinedBehaviorSanitizer build (build-asan/). The logs
# land in FOLDER/acceptance-logs/monkey. Exit status 0 when nothing was found, 1 when something
# was, 2 when the run could not start.
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=30
seed="$(date +%s)"
folder=build
sanitizer=""
usage() { echo "usage: scripts/monkey.sh [--minutes N] [--seed S] [--sanitize]" >&2; exit 2; }
while [ $# -gt 0 ]; do
    case "$1" in
        --minutes) [ $# -ge 2 ] || usage; minutes="$2"; shift 2 ;;
        --seed)    [ $# -ge 2 ] || usage; seed="$2"; shift 2 ;;
        --sanitize) folder=build-asan; sanitizer=address; shift ;;
        *) usage ;;
    esac
done
options=()
if [ -n "$sanitizer" ]; then
    options=(-DKX_SANITIZE="$sanitizer")
fi
KX_BUILD_TARGETS="velmora brevandel-sim velmora_monkey" scripts/build.sh "$folder" "${options[@]}"
. scripts/test-environment.sh "$sanitizer"
echo "monkey: seed $seed, $minutes minutes, $folder"
exec "$folder/tests/acceptance/velmora_monkey" --minutes "$minutes" --seed "$seed" \
    --log "$folder/acceptance-logs/monkey"
