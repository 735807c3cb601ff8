#!/usr/bin/env bash
# Builds the windowed program and starts it on a demo home folder (scripts/demo-home.sh): the
# boat "Demo", no serial port to open, a polar that already holds an earlier sail, and two
# hours of simulated sentences in build/demo-home/demo.txt to replay with "Conf" > "Read".
# Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build-release.sh --targets halvane halvane-cli

demo=build/demo-home
bash scripts/demo-home.sh "$demo" build/release/halvane-cli

echo "Home folder: $demo (settings in $demo/config, polars in $demo/polaires)"
echo "To replay the demo log: Conf > Read > demo.txt, then click \"Recording OF >\"."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  shot="$demo/screenshot.png"
  echo "No display (DISPLAY and WAYLAND_DISPLAY are empty): starting the program under xvfb-run,"
  echo "where nothing can be seen; it saves a picture of its main window in $shot and ends."
  echo "On a desktop, run: build/release/halvane --home $demo"
  exec xvfb-run -a build/release/halvane --home "$demo" --screenshot "$shot"
fi
exec build/release/halvane --home "$demo"
