#!/usr/bin/env bash
# Installs what is missing, builds, and starts what runs so far.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh build
if [ -x build/velmora/velmora ]; then
    exec build/velmora/velmora "$@"
fi
echo "Velmora: the framework libraries and their tests are built (build/)."
echo "The editor window does not exist yet; ./test.sh runs every test."
