#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (only those missing), then
# configures and builds into build/. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools libqt6test6 qt6-translations-l10n libedit-dev
  libxdo-dev libx11-dev libxtst-dev
  libwayland-dev wayland-protocols plasma-wayland-protocols libxkbcommon-dev libdbus-1-dev
  nlohmann-json3-dev qt6-wayland
  xvfb xauth openbox x11-utils
  sway xwayland kwin-wayland dbus
  fonts-dejavu-core
  pandoc gzip dpkg-dev file man-db
  desktop-file-utils shared-mime-info xdg-utils libfile-mimeinfo-perl librsvg2-bin
  bash-completion vim libkf5syntaxhighlighting-tools python3
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# ORSEL_CMAKE_ARGS: further CMake options, such as -DORSEL_WERROR=ON in CI.
# shellcheck disable=SC2086
cmake -S . -B build -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" ${ORSEL_CMAKE_ARGS:-}
cmake --build build -j"$(nproc)"
