#!/usr/bin/env bash
# Installs the Debian packages the program and its tests need; packages that
# are already present are skipped, so running it again is cheap.
set -euo pipefail
packages=(
  g++ cmake ninja-build pkg-config mold
  qt6-base-dev libgl-dev
  libsodium-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev libglpk-dev libgmp-dev
  python3-dbfread python3-dbf python3-pyftpdlib
  libreoffice-writer-nogui libreoffice-calc-nogui poppler-utils fonts-liberation2
  chromium
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
