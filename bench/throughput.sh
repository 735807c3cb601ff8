#!/usr/bin/env bash
# Whole-process throughput of halvane-cli decode and replay, side by side with md5sum of the same
# file, and their peak memory on a 1 GB log. Builds nothing: it takes the built tool.
#
#   bash bench/throughput.sh [path/to/halvane-cli]     (default build/release/halvane-cli)
#
# The inputs are made in a temporary folder and removed at the end: about 100 MB of the real logs
# concatenated (HALVANE_NMEA_LOGS, default ../shared/data/nmea beside the project), a simulated
# day of the demo boat, and 1 GB of the real logs. Each command runs RUNS times (default 5), in
# turn with its md5sum, and the medians are printed with the median of the pairwise ratios: a
# ratio to md5sum of the same file holds from machine to machine, an absolute time does not.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=$(realpath "${1:-$root/build/release/halvane-cli}")
logs=${HALVANE_NMEA_LOGS:-$root/../shared/data/nmea}
runs=${RUNS:-5}
[ -x "$cli" ] || { echo "no halvane-cli at $cli: build it first" >&2; exit 2; }
[ -x /usr/bin/time ] || {
  echo "GNU time (/usr/bin/time) is needed: scripts/install-deps.sh" >&2
  exit 2
}
ls "$logs"/*.log "$logs"/*.txt >/dev/null 2>&1 || { echo "no logs in $logs" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Concatenates the logs, again and again, up to at least $2 bytes in $1.
concatenate() {
  cat "$logs"/*.log "$logs"/*.txt >"$work/one"
  : >"$1"
  while [ "$(stat -c %s "$1")" -lt "$2" ]; do cat "$work/one" >>"$1"; done
}
concatenate "$work/logs-100MB.txt" 100000000
"$cli" simulate --polar "$root/app/demo/demo-boat.pl" --minutes 1440 --seed 5 --out "$work/day.txt"
mkdir -p "$work/home/config"
printf '\1\1\1\0\1' >"$work/home/config/confphases.por"  # RMC, MWV, VHW and HDG

# Runs a command once; prints its wall seconds and its peak resident memory in MiB.
measure() {
  local start end
  start=$EPOCHREALTIME
  /usr/bin/time -f %M -o "$work/rss" "$@" >/dev/null 2>"$work/err" || {
    echo "failed: $*" >&2; cat "$work/err" >&2; exit 1; }
  end=$EPOCHREALTIME
  awk -v s="$start" -v e="$end" -v k="$(tail -n1 "$work/rss")" 'BEGIN { print e - s, k / 1024 }'
}

median() {
  sort -g | awk '{ v[NR] = $1 }
    END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# compare LABEL FILE COMMAND...: COMMAND and md5sum FILE in turn, RUNS times each.
compare() {
  local label=$1 file=$2
  shift 2
  : >"$work/a"; : >"$work/b"; : >"$work/ratio"
  measure "$@" >/dev/null  # warm the page cache and the tool
  for _ in $(seq "$runs"); do
    read -r ta ra < <(measure "$@")
    read -r tb _ < <(measure md5sum "$file")
    echo "$ta" >>"$work/a"; echo "$tb" >>"$work/b"
    awk -v a="$ta" -v b="$tb" 'BEGIN { print a / b }' >>"$work/ratio"
  done
  printf '%-44s %8.3f s %8.3f s %7.2f   %6.1f MiB\n' "$label" "$(median <"$work/a")" \
    "$(median <"$work/b")" "$(median <"$work/ratio")" "$ra"
}

echo "halvane-cli: $cli"
echo "median of $runs runs, whole process"
printf '%-44s %10s %10s %7s   %10s\n' "command" "time" "md5sum" "ratio" "peak"
compare "decode, $(($(stat -c %s "$work/logs-100MB.txt") / 1000000)) MB of real logs" \
  "$work/logs-100MB.txt" "$cli" decode "$work/logs-100MB.txt"
compare "replay, a simulated day ($(wc -l <"$work/day.txt") lines)" "$work/day.txt" \
  "$cli" replay --home "$work/home" --polar Day "$work/day.txt"

concatenate "$work/logs-1GB.txt" 1000000000
rm -f "$work/logs-100MB.txt"
echo "peak memory on $(($(stat -c %s "$work/logs-1GB.txt") / 1000000)) MB of real logs"
read -r t r < <(measure "$cli" decode "$work/logs-1GB.txt")
printf '  decode  %6.1f MiB  (%.2f s)\n' "$r" "$t"
read -r t r < <(measure "$cli" replay --home "$work/home" --polar Big "$work/logs-1GB.txt")
printf '  replay  %6.1f MiB  (%.2f s)\n' "$r" "$t"
