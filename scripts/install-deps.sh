#!/usr/bin/env bash
# Installs the Debian 12 packages the project builds and tests with. Idempotent: packages that
# are already there are left alone, and apt is not touched at all when nothing is missing.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  locales
  qt6-base-dev qt6-serialport-dev qt6-websockets-dev libgl-dev
  socat xvfb xauth
  dpkg-dev file desktop-file-utils man-db lintian
  time
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# One test checks that number texts do not follow a locale whose decimal separator is ','.
if ! locale -a 2>/dev/null | grep -qi '^fr_FR\.utf-\?8$'; then
  echo "Generating the fr_FR.UTF-8 locale"
  as_root localedef -i fr_FR -f UTF-8 fr_FR.UTF-8
fi
