#!/usr/bin/env bash
# How close a completed export of a simulated day comes to the polar the day was sailed on,
# with a base polar that differs from it the way a designer's does, without a base, and the
# base alone. Each seed's day is recorded with default settings (no points kept, so the
# completion works from the cells' values), with default settings and the points kept
# (--points: the same cells, and the ratios from the points) and with --steady --estimate;
# `cells --truth` gives the figures (the `completed=` line: holes-median and holes-p90 are over
# the cells the recording left empty).
#
# The base: the truth 8 % optimistic below 8 knots of wind, 3 % pessimistic above 16 knots,
# and at 60 degrees and closer 2 degrees narrower (each cell the mean of the truth's cell and
# the next row's: the speed the truth reaches 2 degrees further off the wind).
#
#   bash bench/completion.sh [build/release/halvane-cli] [SEEDS...]
set -euo pipefail
cli=$(realpath "${1:-build/release/halvane-cli}")
shift || true
seeds=("$@")
[[ ${#seeds[@]} -gt 0 ]] || seeds=(7 11 23)
truth=$(realpath app/demo/demo-boat.pl)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# The .pl is 720 lines, column by column: line i holds wind speed 2 * (i / 40 + 1), angle
# 24 + 4 * (i % 40).
awk '{ v[NR - 1] = $0 }
  END {
    for (i = 0; i < 720; ++i) {
      tws = 2 * (int(i / 40) + 1); twa = 24 + 4 * (i % 40); x = v[i] + 0
      if (x > 0 && twa <= 60 && v[i + 1] + 0 > 0) x = (x + v[i + 1]) / 2
      if (tws < 8) x *= 1.08; else if (tws > 16) x *= 0.97
      printf "%s\r\n", (x > 0 ? sprintf("%.3g", x) : "")
    }
  }' "$truth" >base.pl
: >base.samples
printf '%-40s %s\n' "base alone" "$("$cli" cells base.pl --truth "$truth" | grep '^recovered=')"

for seed in "${seeds[@]}"; do
  "$cli" simulate --polar "$truth" --minutes 1440 --seed "$seed" --out "day$seed.txt"
  for options in "" "--points" "--steady --estimate"; do
    name="s$seed${options// /}"
    mkdir -p "$name/config"
    printf '\1\1\1\0\1' >"$name/config/confphases.por"  # every phase of sailing recorded
    # shellcheck disable=SC2086
    "$cli" replay --home "$name" --polar Day $options "day$seed.txt" >/dev/null
    pl="$name/polaires/Day.pl"
    printf '%-40s %s\n' "seed $seed ${options:-default} recorded" \
      "$("$cli" cells "$pl" --truth "$truth" | grep '^recovered=')"
    printf '%-40s %s\n' "seed $seed ${options:-default} no base" \
      "$("$cli" cells "$pl" --truth "$truth" | grep '^completed=')"
    printf '%-40s %s\n' "seed $seed ${options:-default} base" \
      "$("$cli" cells "$pl" --truth "$truth" --base base.pl | grep '^completed=')"
  done
done
