#!/usr/bin/env bash
# Builds build/release optimised from a profile: halvane-cli built instrumented in
# build/profile, run by scripts/profile-run.sh, then build/release configured with the counts
# and built, halvane-cli with the C++ runtime linked in (HALVANE_STATIC_CXX). The arguments
# before "--targets" go to the release's configuration, the targets to build follow it (all
# when none are given).
#   bash scripts/build-release.sh [CMAKE_OPTION...] [--targets TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
options=()
targets=()
while [ $# -gt 0 ]; do
  if [ "$1" = --targets ]; then
    shift
    targets=("$@")
    break
  fi
  options+=("$1")
  shift
done
jobs=${HALVANE_JOBS:-$(nproc)}
counts=$PWD/build/profile/counts
cmake -S . -B build/profile -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHALVANE_TESTS=OFF \
      -DHALVANE_UI=OFF -DHALVANE_PROFILE_GENERATE="$counts" >/dev/null
cmake --build build/profile -j "$jobs" --target halvane-cli
# Counts from an earlier run would add up with this one's.
rm -rf "$counts"
bash scripts/profile-run.sh build/profile/halvane-cli
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHALVANE_PROFILE_USE="$counts" \
      -DHALVANE_STATIC_CXX=ON "${options[@]}" >/dev/null
if [ ${#targets[@]} -gt 0 ]; then
  cmake --build build/release -j "$jobs" --target "${targets[@]}"
else
  cmake --build build/release -j "$jobs"
fi
