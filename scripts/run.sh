#!/usr/bin/env bash
# Builds the windowed program and starts it on a demo home folder: the boat "Demo", the
# sentences RMC, MWV, VHW and HDG chosen, and two hours of simulated sentences in
# build/demo-home/demo.log to replay with "Conf" > "Read". Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc)" --target halvane halvane-cli

demo=build/demo-home
mkdir -p "$demo/config" "$demo/polaires"
# Settings files of a first start that has already been through the boat-name window.
[ -f "$demo/config/confnom.nom" ] || printf 'Demo\r\n' >"$demo/config/confnom.nom"
[ -f "$demo/config/confphases.por" ] || printf '\001\001\001\000\001' >"$demo/config/confphases.por"
if [ ! -f "$demo/demo.log" ]; then
  build/release/halvane-cli simulate --polar app/demo/demo-boat.pl --minutes 120 --seed 1 \
    --out "$demo/demo.log"
fi

echo "Home folder: $demo (settings in $demo/config, polars in $demo/polaires)"
echo "To replay the demo log: Conf > Read > $demo/demo.log, then click \"Recording OF >\"."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  shot="$demo/screenshot.png"
  echo "No display (DISPLAY and WAYLAND_DISPLAY are empty): starting the program under xvfb-run,"
  echo "where nothing can be seen; it saves a picture of its main window in $shot and ends."
  echo "On a desktop, run: build/release/halvane --home $demo"
  exec xvfb-run -a build/release/halvane --home "$demo" --screenshot "$shot"
fi
exec build/release/halvane --home "$demo"
