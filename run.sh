#!/usr/bin/env bash
# Installs what is missing, builds, and starts what runs so far.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh build
# The editor's shell is built, but it cannot open its main window until the windowing exists: started,
# it would stop at that step with an error box. Until then this says what is there.
echo "Velmora: the framework, the device engine, the librarian, the application shell, the skin"
echo "descriptors, the control base and the renderer core are built in build/ (build/velmora/velmora is"
echo "the editor's shell; it stops before its main window, which does not exist yet)."
echo "Stelvane, the installer launcher: build/Launcher/stelvane."
echo "./test.sh runs every test, including the engine against the simulated instrument"
echo "(build/tools/brevandel-sim/brevandel-sim --help)."
