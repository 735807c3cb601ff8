#!/usr/bin/env bash
# Builds the Debian package of halvane and halvane-cli from the release build (build/release,
# configured and built here when needed) with cpack -G DEB; prints the package's path.
#   bash scripts/build-deb.sh [OUTPUT_FOLDER]    (default build/package)
# The package's dependencies come from dpkg-shlibdeps (package dpkg-dev). On a Raspberry Pi
# (arm64, Debian 12 or Raspberry Pi OS bookworm) the same command builds the arm64 package.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/package}
if [ -f build/release/CMakeCache.txt ]; then
  cmake -S . -B build/release >/dev/null  # the build's own options are kept
else
  # Optimised from a profile (scripts/build-release.sh); the targets are built below.
  bash scripts/build-release.sh --targets halvane-cli
fi
cmake --build build/release -j "$(nproc)" --target halvane halvane-cli halvane-cli-live halvane_cli_completion halvane_changelog \
      halvane_man_pages >/dev/null
mkdir -p "$out"
# Only the programs and their files are installed (the tests and benchmarks install nothing).
cpack -G DEB --config build/release/CPackConfig.cmake -B "$out" >"$out/cpack.log" 2>&1 || {
  cat "$out/cpack.log"; exit 1; }
ls -1 "$out"/halvane_*.deb | tail -n 1
