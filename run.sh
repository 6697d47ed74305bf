#!/usr/bin/env bash
# Installs what is missing, builds, and starts the editor on your display. With no Brevandel on
# ALSA's sequencer, the simulated instrument starts beside it on the loopback MIDI socket and stops
# when the editor ends. Arguments go to the editor.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh build
exec scripts/start-editor.sh "$@"
