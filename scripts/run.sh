#!/usr/bin/env bash
# Builds the program and runs it on a demo home folder with a sample log, so that it shows
# something at once. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc)" --target halvane-cli
demo=build/demo-home
mkdir -p "$demo/config" "$demo/polaires"
cp app/demo/demo.log "$demo/demo.log"
echo "Instrument values after each line of $demo/demo.log:"
echo "line sogText cogText awsText awaText twsText twaText stwText sog stw counts(sog cog stw heading) averages(sog cog stw heading)"
build/release/halvane-cli decode --home "$demo" --trace "$demo/demo.log" | column -t -s $'\t' | tail -n 25
