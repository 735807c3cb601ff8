#!/usr/bin/env bash
# Whole-process throughput of halvane-cli, side by side with md5sum of the same file, and the
# peak memory of decode and replay on a 1 GB log. Builds nothing: it takes the built tool
# (with halvane-cli-live beside it, as the build leaves it, for the record rows) and runs a
# copy of them.
#
#   bash bench/throughput.sh [path/to/halvane-cli]     (default build/release/halvane-cli)
#
# The rows: decode of about 100 MB of the real logs and of the real logs once; replay of a
# simulated day (1440 minutes of the demo boat) and of a simulated week; replay --steady
# --estimate of the day and of the week; record --source - of the day from standard input,
# against replay - of it. The inputs are made in a temporary folder and removed at the end
# (the real logs: HALVANE_NMEA_LOGS, default ../shared/data/nmea beside the project). Each
# command runs RUNS times (default 5; ESTIMATE_RUNS, default 3, for the week with --estimate),
# in turn with its yardstick, and the medians are printed with the median of the pairwise
# ratios: a ratio to md5sum of the same file holds from machine to machine, an absolute time
# does not. Every replay and record starts from a home without polars, as a first run does.
# SKIP_1GB=1 leaves out the peak memory on 1 GB.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=$(realpath "${1:-$root/build/release/halvane-cli}")
logs=${HALVANE_NMEA_LOGS:-$root/../shared/data/nmea}
runs=${RUNS:-5}
estimateRuns=${ESTIMATE_RUNS:-3}
[ -x "$cli" ] || { echo "no halvane-cli at $cli: build it first" >&2; exit 2; }
[ -x /usr/bin/time ] || {
  echo "GNU time (/usr/bin/time) is needed: scripts/install-deps.sh" >&2
  exit 2
}
ls "$logs"/*.log "$logs"/*.txt >/dev/null 2>&1 || { echo "no logs in $logs" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The tool runs from a copy, as an installed one would be: the very file the linker has just
# written runs measurably slower here (about 5 % on the day's replay) than the same bytes
# copied, or read back from the disk, for the way its pages were left in memory.
mkdir "$work/tool"
cp "$cli" "$work/tool/halvane-cli"
if [ -x "$(dirname "$cli")/halvane-cli-live" ]; then
  cp "$(dirname "$cli")/halvane-cli-live" "$work/tool/halvane-cli-live"
fi
echo "halvane-cli: $cli"
cli=$work/tool/halvane-cli

# Concatenates the logs, again and again, up to at least $2 bytes in $1.
concatenate() {
  cat "$logs"/*.log "$logs"/*.txt >"$work/one"
  : >"$1"
  while [ "$(stat -c %s "$1")" -lt "$2" ]; do cat "$work/one" >>"$1"; done
}
concatenate "$work/logs-100MB.txt" 100000000
cat "$logs"/*.log "$logs"/*.txt >"$work/logs-once.txt"
"$cli" simulate --polar "$root/app/demo/demo-boat.pl" --minutes 1440 --seed 5 --out "$work/day.txt"
"$cli" simulate --polar "$root/app/demo/demo-boat.pl" --minutes 10080 --seed 5 \
  --out "$work/week.txt"
mkdir -p "$work/home/config"
printf '\1\1\1\0\1' >"$work/home/config/confphases.por"  # RMC, MWV, VHW and HDG

# A command run from a home without polars: its first word names the home's polar folder.
# measure removes the folder itself before it times the command; the script stands for other
# uses of the command lines below.
fresh() {
  cat >"$work/fresh" <<'EOF'
#!/bin/sh
rm -rf "$1"
shift
exec "$@"
EOF
  chmod +x "$work/fresh"
}
fresh
polars="$work/home/polaires"

# Runs a command once; prints its wall seconds and its peak resident memory in MiB. With
# INPUT set, the command reads that file on standard input. A command given through "fresh"
# has its polar folder removed before the clock starts, so that the time is the tool's alone.
measure() {
  local start end
  if [ "$1" = "$work/fresh" ]; then
    rm -rf "$2"
    shift 2
  fi
  start=$EPOCHREALTIME
  /usr/bin/time -f %M -o "$work/rss" "$@" <"${INPUT:-/dev/null}" >/dev/null 2>"$work/err" || {
    echo "failed: $*" >&2; cat "$work/err" >&2; exit 1; }
  end=$EPOCHREALTIME
  awk -v s="$start" -v e="$end" -v k="$(tail -n1 "$work/rss")" 'BEGIN { print e - s, k / 1024 }'
}

median() {
  sort -g | awk '{ v[NR] = $1 }
    END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# pair LABEL N A-INPUT B-INPUT A-COMMAND... -- B-COMMAND...: A and B in turn, N times each
# (after one warm-up run of each), A reading A-INPUT and B reading B-INPUT on standard input.
pair() {
  local label=$1 n=$2 inputA=$3 inputB=$4
  shift 4
  local a=() b=()
  while [ "$1" != "--" ]; do a+=("$1"); shift; done
  shift
  b=("$@")
  : >"$work/a"; : >"$work/b"; : >"$work/ratio"
  INPUT=$inputA measure "${a[@]}" >/dev/null
  INPUT=$inputB measure "${b[@]}" >/dev/null
  local ta ra tb
  for _ in $(seq "$n"); do
    read -r ta ra < <(INPUT=$inputA measure "${a[@]}")
    read -r tb _ < <(INPUT=$inputB measure "${b[@]}")
    echo "$ta" >>"$work/a"; echo "$tb" >>"$work/b"
    awk -v a="$ta" -v b="$tb" 'BEGIN { print a / b }' >>"$work/ratio"
  done
  printf '%-50s %8.3f s %8.3f s %7.2f   %6.1f MiB\n' "$label" "$(median <"$work/a")" \
    "$(median <"$work/b")" "$(median <"$work/ratio")" "$ra"
}

# compare LABEL FILE COMMAND...: COMMAND and md5sum FILE in turn, RUNS times each.
compare() {
  local label=$1 file=$2
  shift 2
  pair "$label" "$runs" /dev/null /dev/null "$@" -- md5sum "$file"
}

lines() { wc -l <"$1" | tr -d ' '; }
megabytes() { echo $(($(stat -c %s "$1") / 1000000)); }

echo "median of $runs runs ($estimateRuns for the week with --estimate), whole process"
printf '%-50s %10s %10s %7s   %10s\n' "command" "time" "yardstick" "ratio" "peak"
echo "against md5sum of the same file:"
compare "decode, $(megabytes "$work/logs-100MB.txt") MB of real logs" "$work/logs-100MB.txt" \
  "$cli" decode "$work/logs-100MB.txt"
compare "decode, the real logs once ($(megabytes "$work/logs-once.txt") MB)" \
  "$work/logs-once.txt" "$cli" decode "$work/logs-once.txt"
compare "replay, a simulated day ($(lines "$work/day.txt") lines)" "$work/day.txt" \
  "$work/fresh" "$polars" "$cli" replay --home "$work/home" --polar Day "$work/day.txt"
compare "replay, a simulated week ($(lines "$work/week.txt") lines)" "$work/week.txt" \
  "$work/fresh" "$polars" "$cli" replay --home "$work/home" --polar Week "$work/week.txt"
compare "replay --steady --estimate, the day" "$work/day.txt" \
  "$work/fresh" "$polars" "$cli" replay --home "$work/home" --polar Day --steady --estimate \
  "$work/day.txt"
pair "replay --steady --estimate, the week" "$estimateRuns" /dev/null /dev/null \
  "$work/fresh" "$polars" "$cli" replay --home "$work/home" --polar Week --steady --estimate \
  "$work/week.txt" -- md5sum "$work/week.txt"
pair "record --source -, the day" "$runs" "$work/day.txt" /dev/null \
  "$work/fresh" "$polars" "$cli" record --source - --home "$work/home" --polar Day -- \
  md5sum "$work/day.txt"
pair "replay -, the day" "$runs" "$work/day.txt" /dev/null \
  "$work/fresh" "$polars" "$cli" replay --home "$work/home" --polar Day - -- \
  md5sum "$work/day.txt"
echo "against replay - of the same day:"
pair "record --source -, the day" "$runs" "$work/day.txt" "$work/day.txt" \
  "$work/fresh" "$polars" "$cli" record --source - --home "$work/home" --polar Day -- \
  "$work/fresh" "$polars" "$cli" replay --home "$work/home" --polar Day -

[ "${SKIP_1GB:-0}" = 1 ] && exit 0
concatenate "$work/logs-1GB.txt" 1000000000
rm -f "$work/logs-100MB.txt" "$work/week.txt"
echo "peak memory on $(megabytes "$work/logs-1GB.txt") MB of real logs"
read -r t r < <(measure "$cli" decode "$work/logs-1GB.txt")
printf '  decode  %6.1f MiB  (%.2f s)\n' "$r" "$t"
read -r t r < <(measure "$cli" replay --home "$work/home" --polar Big "$work/logs-1GB.txt")
printf '  replay  %6.1f MiB  (%.2f s)\n' "$r" "$t"
