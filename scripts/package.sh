#!/usr/bin/env bash
# Builds the editor's Debian package and the installer launcher that carries it:
#   FOLDER/package/velmora_<version>_<architecture>.deb   install with: sudo apt-get install ./<file>.deb
#   FOLDER/package/stelvane                               the launcher; it installs the package with
#                                                         pkexec apt-get install -y <package>
#   scripts/package.sh [--check] [FOLDER]    (FOLDER: the build folder, build by default)
# --check then runs lintian over the package and the launcher in a bare Debian 12 root made with
# debootstrap (kept in FOLDER/package/debian12-root for the next check; needs root and the
# network the first time): none of the editor's libraries is there, and the launcher must still
# start, extract the package, hand it to its runner and end with 0.
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
if [ "${1:-}" = "--check" ]; then
    check=1
    shift
fi
folder="${1:-build}"
scripts/install-deps.sh
KX_BUILD_TARGETS=stelvane_installer scripts/build.sh "$folder"
ls -l "$folder"/package/*.deb "$folder/package/stelvane"
[ "$check" = 1 ] || exit 0

echo "--- lintian"
lintian "$folder"/package/*.deb
echo "--- the launcher in a bare Debian 12 root"
root="$folder/package/debian12-root"
if [ ! -x "$root/usr/bin/dpkg-deb" ]; then
    if ! command -v debootstrap >/dev/null 2>&1; then
        SUDO=""
        [ "$(id -u)" -eq 0 ] || SUDO="sudo"
        DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends debootstrap
    fi
    debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian
fi
rm -rf "$root/check"
mkdir -p "$root/check/home/.config/stelvane" "$root/check/tmp"
cp "$folder/package/stelvane" "$root/check/stelvane"
# The runner unpacks the package instead of installing it: the check is the launcher's own run.
printf 'msiexec = /usr/bin/dpkg-deb -x <package> /check/unpacked\n' >"$root/check/home/.config/stelvane/runner.conf"
status=0
chroot "$root" /usr/bin/env -i HOME=/check/home XDG_CONFIG_HOME=/check/home/.config \
    XDG_DATA_HOME=/check/home/.local/share TMPDIR=/check/tmp /check/stelvane -quiet || status=$?
echo "launcher exit code: $status"
for library in libSDL2-2.0.so.0 librtmidi.so.6 libcairo.so.2; do
    if [ -n "$(find "$root/usr/lib" -name "$library" -print -quit)" ]; then
        echo "FAIL: the root has $library: it proves nothing" >&2
        exit 1
    fi
done
[ "$status" = 0 ] || { echo "FAIL: the launcher ended with $status" >&2; exit 1; }
[ -x "$root/check/unpacked/usr/bin/velmora" ] || { echo "FAIL: the package was not handed over" >&2; exit 1; }
[ ! -e "$root/check/home/.local/share/Corvane" ] || { echo "FAIL: the extracted package was left" >&2; exit 1; }
echo "PASS: the launcher ran in a Debian 12 root without the editor's libraries"
