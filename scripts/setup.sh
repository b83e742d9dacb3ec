#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages QV Bench needs to build, run and test (only what is missing).
set -euo pipefail
packages=(build-essential cmake ninja-build qt6-base-dev qt6-serialport-dev qcoro-qt6-dev libgl-dev
          libmodbus-dev mbpoll python3-pymodbus python3-serial-asyncio socat xvfb xauth fonts-noto-cjk
          qt6-translations-l10n qt6-charts-dev qt6-tools-dev qt6-l10n-tools libqt6sql6-sqlite libqt6sql6-psql
          postgresql)
packages+=(qt6-svg-dev dpkg-dev desktop-file-utils appstream) # the Debian package: icon, dependencies, checks
packages+=(libqt6opengl6-dev) # Qt Charts' CMake package looks for Qt OpenGL's
packages+=(fonts-dejavu-core poppler-utils) # reports: the Latin face of their text; the tests read it back
# One query for all of them: the set-up runs before every build and must cost next to nothing.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null | awk '/install ok installed$/ { print $1 }')
missing=()
for p in "${packages[@]}"; do
  grep -qx "$p" <<<"$installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update -q
  $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}"
fi
