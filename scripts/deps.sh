#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
# Sourced or run by scripts/play and scripts/test.
set -euo pipefail

MIRAGE_PACKAGES=(
  g++ cmake ninja-build ccache pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libbox2d-dev nlohmann-json3-dev libsqlite3-dev libzip-dev
  libcurl4-openssl-dev libssl-dev libboost-context-dev
  libfontconfig-dev fontconfig fonts-dejavu-core fonts-vlgothic
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth strace
)

missing=()
for pkg in "${MIRAGE_PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "Cannot install packages: not root and sudo is not available." >&2
  echo "Run as root: apt-get install -y ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if ! { "${SUDO[@]}" apt-get update -qq && "${SUDO[@]}" apt-get install -y -qq "${missing[@]}"; }; then
  echo "Package installation failed." >&2
  echo "Run: sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
