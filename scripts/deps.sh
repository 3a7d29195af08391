#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
# Sourced or run by scripts/play and scripts/test.
set -euo pipefail

MIRAGE_PACKAGES=(
  g++ cmake ninja-build ccache pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libbox2d-dev nlohmann-json3-dev libsqlite3-dev libzip-dev
  libcurl4-openssl-dev libssl-dev libboost-context-dev
  libfontconfig-dev fontconfig fonts-dejavu-core fonts-vlgothic libvorbis-dev libogg-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth strace
)

# The fuzz targets need clang and its libFuzzer runtime. They are optional:
# where apt has no such package or cannot install it, the fuzz step is skipped.
MIRAGE_FUZZ_PACKAGES=(clang libclang-rt-dev)

# The cloud back-end test runs a server on node with PostgreSQL; they are
# optional too (looked for as commands: node may come from elsewhere than
# Debian): where apt cannot install them, that test is skipped.
backend_missing=()
command -v node >/dev/null 2>&1 || backend_missing+=(nodejs)
command -v npm >/dev/null 2>&1 || backend_missing+=(npm)
compgen -G "/usr/lib/postgresql/*/bin/initdb" >/dev/null || command -v initdb >/dev/null 2>&1 ||
  backend_missing+=(postgresql)

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

missing=()
for pkg in "${MIRAGE_PACKAGES[@]}"; do
  installed "$pkg" || missing+=("$pkg")
done

# install_optional WHAT-IS-SKIPPED PACKAGE...: what apt has, without failing.
install_optional() {
  local skipped="$1"; shift
  local want=()
  for pkg in "$@"; do
    installed "$pkg" && continue
    if apt-cache show "$pkg" >/dev/null 2>&1; then
      want+=("$pkg")
    else
      echo "No package $pkg here: $skipped will be skipped." >&2
    fi
  done
  [ ${#want[@]} -eq 0 ] && return 0
  echo "Installing optional packages: ${want[*]}"
  DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get install -y -qq "${want[@]}" ||
    echo "Could not install ${want[*]}: $skipped will be skipped." >&2
}
install_fuzz_packages() { install_optional "the fuzz targets" "${MIRAGE_FUZZ_PACKAGES[@]}"; }
install_backend_packages() {
  [ ${#backend_missing[@]} -eq 0 ] || install_optional "the cloud back-end test" "${backend_missing[@]}"
}

fuzz_missing=()
for pkg in "${MIRAGE_FUZZ_PACKAGES[@]}"; do
  installed "$pkg" || fuzz_missing+=("$pkg")
done

if [ ${#missing[@]} -eq 0 ] && [ ${#fuzz_missing[@]} -eq 0 ] && [ ${#backend_missing[@]} -eq 0 ]; then
  exit 0
fi

[ ${#missing[@]} -gt 0 ] && echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  if [ ${#missing[@]} -eq 0 ]; then
    echo "Not installing ${fuzz_missing[*]} ${backend_missing[*]} (not root, no sudo): the fuzz targets" \
      "or the cloud back-end test will be skipped." >&2
    exit 0
  fi
  echo "Cannot install packages: not root and sudo is not available." >&2
  echo "Run as root: apt-get install -y ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if ! "${SUDO[@]}" apt-get update -qq; then
  echo "apt-get update failed." >&2
  [ ${#missing[@]} -eq 0 ] && { echo "The fuzz targets or the cloud back-end test will be skipped." >&2; exit 0; }
  echo "Run: sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
if [ ${#missing[@]} -gt 0 ] && ! "${SUDO[@]}" apt-get install -y -qq "${missing[@]}"; then
  echo "Package installation failed." >&2
  echo "Run: sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
install_fuzz_packages
install_backend_packages
