#!/usr/bin/env bash
# Installs, with apt-get, only the Debian packages this project needs that are missing.
set -euo pipefail

PACKAGES=(
    cmake ninja-build g++ lld clang libclang-rt-14-dev python3
    libgtest-dev libgmock-dev libbenchmark-dev
    zlib1g-dev libminizip-dev libfreetype-dev nlohmann-json3-dev libexpat1-dev
    libpng-dev libcairo2-dev libsdl2-dev librtmidi-dev
    libgl-dev libgl1-mesa-dri libglu1-mesa-dev libfontconfig-dev fonts-dejavu-core fonts-dejavu-extra
    fonts-droid-fallback fonts-symbola
    libx11-dev libxtst-dev ccache
    xvfb xauth openbox xdotool x11-xkb-utils weston
    zenity alsa-utils
    dpkg-dev file lintian appstream desktop-file-utils xdg-utils
)

# Installed means dpkg's "ii": a package removed with its configuration kept ("rc") is known to
# dpkg but has no files, and a package dpkg has never heard of is not listed at all. One query
# answers for every package, so that a machine with everything in place pays for no more.
installed="$(dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' "${PACKAGES[@]}" 2>/dev/null |
    awk '$2 == "ii" { print $1 }' || true)"
missing=()
for package in "${PACKAGES[@]}"; do
    if ! grep -qxF -- "$package" <<<"$installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
