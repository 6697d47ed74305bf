#!/usr/bin/env bash
# Builds the editor's Debian package and the installer launcher that carries it:
#   FOLDER/package/velmora_<version>_<architecture>.deb   install with: sudo apt-get install ./<file>.deb
#   FOLDER/package/stelvane                               the launcher; it installs the package with
#                                                         pkexec apt-get install -y <package>
#   scripts/package.sh [FOLDER]    (FOLDER: the build folder, build by default)
set -euo pipefail
cd "$(dirname "$0")/.."
folder="${1:-build}"
scripts/install-deps.sh
KX_BUILD_TARGETS=stelvane_installer scripts/build.sh "$folder"
ls -l "$folder"/package/*.deb "$folder/package/stelvane"
