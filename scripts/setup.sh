#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Installs the Debian packages the build and the tests need (only those missing), then
# configures and builds into build/. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools libqt6test6 qt6-translations-l10n libedit-dev
  libxdo-dev libx11-dev libxtst-dev libxcb1-dev
  libwayland-dev wayland-protocols plasma-wayland-protocols libxkbcommon-dev libdbus-1-dev
  nlohmann-json3-dev qt6-wayland
  xvfb xauth openbox x11-utils
  sway xwayland kwin-wayland dbus gnome-shell mutter gjs dbus-x11 xterm
  python3-gi gir1.2-gtk-3.0
  fonts-dejavu-core
  locales
  pandoc gzip dpkg-dev file man-db
  desktop-file-utils shared-mime-info xdg-utils libfile-mimeinfo-perl librsvg2-bin
  bash-completion vim neovim libkf5syntaxhighlighting-tools python3
  lintian appstream debootstrap git
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
# shellcheck source=scripts/package-locks.sh
source scripts/package-locks.sh
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  wait_for_package_locks "${sudo_cmd[@]}"
  "${sudo_cmd[@]}" apt-get "${apt_lock_options[@]}" update -q
  wait_for_package_locks "${sudo_cmd[@]}"
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get "${apt_lock_options[@]}" install -y -q --no-install-recommends "${missing[@]}"
fi

# A comma-decimal locale for the tests that check numbers do not follow the process locale.
if ! locale -a 2>/dev/null | grep -qix 'ru_RU.utf8'; then
  echo "Generating the ru_RU.UTF-8 locale"
  "${sudo_cmd[@]}" sed -i 's/^# *\(ru_RU.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^ru_RU.UTF-8 UTF-8' /etc/locale.gen ||
    echo 'ru_RU.UTF-8 UTF-8' | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
  "${sudo_cmd[@]}" locale-gen
fi

# ORSEL_CMAKE_ARGS: further CMake options, such as -DORSEL_WERROR=ON in CI.
# shellcheck disable=SC2086
cmake -S . -B build -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" ${ORSEL_CMAKE_ARGS:-}
cmake --build build -j"$(nproc)"
