#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need;
# does nothing when they are all present already.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config clang
  qt6-base-dev qt6-base-dev-tools libgl-dev
  zlib1g-dev libjpeg-dev libgtest-dev libbenchmark-dev
  fonts-liberation2 fonts-dejavu-core xvfb xauth python3 qt6-translations-l10n poppler-utils
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
