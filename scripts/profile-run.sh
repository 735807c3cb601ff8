#!/usr/bin/env bash
# The run whose counts optimise the release build (scripts/build-release.sh): an instrumented
# halvane-cli records a simulated sail of four hours as a skipper would, plain and with the
# recording options, reads it from standard input, and decodes the test logs.
#   bash scripts/profile-run.sh CLI
set -euo pipefail
cd "$(dirname "$0")/.."
cli=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cli" simulate --polar app/demo/demo-boat.pl --minutes 240 --seed 1 --out "$work/sail.txt" >/dev/null
mkdir -p "$work/home/config"
printf '\1\1\1\0\1' >"$work/home/config/confphases.por"  # RMC, MWV, VHW and HDG
"$cli" replay --home "$work/home" --polar Plain "$work/sail.txt" >/dev/null
"$cli" replay --home "$work/home" --polar Options --points --steady --estimate --under-sail \
  --trace "$work/sail.txt" >/dev/null
"$cli" replay --home "$work/home" --polar Piped - <"$work/sail.txt" >/dev/null
"$cli" decode --trace tests/data/nmea/*.log tests/data/nmea/*.txt >/dev/null 2>&1
"$cli" decode "$work/sail.txt" >/dev/null
