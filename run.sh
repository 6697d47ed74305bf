#!/usr/bin/env bash
# Installs what is missing, builds, and starts what runs so far.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh build
if [ -x build/velmora/velmora ]; then
    exec build/velmora/velmora "$@"
fi
echo "Velmora: the framework, the device engine and the librarian are built in build/."
echo "The editor window does not exist yet; ./test.sh runs every test, including the engine"
echo "against the simulated instrument (build/tools/brevandel-sim/brevandel-sim --help)."
