#!/usr/bin/env bash
# Prepares a demo home folder: bash scripts/demo-home.sh HOME HALVANE_CLI
# The boat "Demo" with the sentences RMC, MWV, VHW and HDG chosen and "Activate" left
# unchecked (no serial port to open, so no "No port COM !" at the start); a polar that already
# holds what an earlier half-hour sail in lighter winds recorded, so that the diagram shows
# curves at once and the demo log still has cells to add; and two hours of simulated
# sentences in HOME/demo.txt. Files that are already there are kept.
set -euo pipefail
home=$1
cli=$2
demo_polar="$(dirname "$0")/../app/demo/demo-boat.pl"
mkdir -p "$home/config" "$home/polaires"
[ -f "$home/config/confnom.nom" ] || printf 'Demo\r\n' >"$home/config/confnom.nom"
[ -f "$home/config/confphases.por" ] || printf '\001\001\001\000\001' >"$home/config/confphases.por"
[ -f "$home/config/confactivport.por" ] || printf '\000' >"$home/config/confactivport.por"
if [ ! -f "$home/demo.txt" ]; then
  "$cli" simulate --polar "$demo_polar" --minutes 120 --seed 1 --out "$home/demo.txt"
fi
if [ ! -f "$home/polaires/Demo.pl" ]; then
  earlier=$(mktemp)
  trap 'rm -f "$earlier"' EXIT
  "$cli" simulate --polar "$demo_polar" --minutes 30 --seed 7 --wind 6-12 --out "$earlier"
  "$cli" replay --home "$home" --polar Demo "$earlier" >/dev/null
fi
