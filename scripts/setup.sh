#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the program need.
# Skips apt entirely when everything is already there.
set -euo pipefail
PACKAGES=(
  cmake ninja-build g++ pkg-config
  qtbase5-dev libqt5opengl5-dev libqt5sql5-sqlite qt5-image-formats-plugins
  libqwt-qt5-dev libglew-dev libgl-dev libglu1-mesa-dev libgl1-mesa-dri
  xvfb xauth x11-utils imagemagick fonts-dejavu-core libbenchmark-dev libsqlite3-dev sqlite3
)
missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
