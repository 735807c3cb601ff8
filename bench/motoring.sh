#!/usr/bin/env bash
# The damage that motoring legs do to a recorded polar, and the cure of "Leave out motoring":
# a simulated day of the demo boat with legs under engine, recorded as it is and with
# --under-sail, beside the same day without the legs; each recording compared with the polar
# the day was sailed on (cells --truth). Also how many cells of the default recording took
# their value from an average under engine, and how far those are from the truth. "sailing" is
# the day with the legs cut out of its log: what the cure should give back.
#
#   bash bench/motoring.sh [build/release/halvane-cli] [MINUTES@EVERY]
set -euo pipefail
cli=$(realpath "${1:-build/release/halvane-cli}")
legs=${2:-20@120}
truth=$(realpath app/demo/demo-boat.pl)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

"$cli" simulate --polar "$truth" --minutes 1440 --seed 7 --out day.txt
"$cli" simulate --polar "$truth" --minutes 1440 --seed 7 --motoring "$legs" --out motoring.txt
"$cli" simulate --polar "$truth" --minutes 1440 --seed 7 --motoring "$legs" --engine-data none \
  --out silent.txt

record() {  # NAME LOG OPTIONS...: the summary and the closeness to the truth
  local name=$1 log=$2
  shift 2
  mkdir -p "$name/config"
  printf '\1\1\1\0\1' >"$name/config/confphases.por"
  "$cli" replay --home "$name" --polar P "$@" --trace "$log" >"$name.trace"
  printf '%-44s %s\n' "$name ($*)" "$("$cli" cells "$name/polaires/P.pl" --truth "$truth" | grep "^recovered=")"
}

# The same day with the legs cut out: the sailing hours alone (every EVERY minutes from 10:00,
# as the simulator starts).
minutes=${legs%@*}
every=${legs#*@}
[[ $every == "$legs" ]] && every=100000
awk -v minutes="$minutes" -v every="$every" '
  /RMC/ { split($0, f, ","); t = f[2]; m = ((substr(t, 1, 2) + 14) * 60 + substr(t, 3, 2)) % 1440
          keep = m % every >= minutes }
  keep' motoring.txt >sailing.txt

echo "day of $legs under engine (simulate --minutes 1440 --seed 7), cells --truth:"
for options in "" "--estimate" "--steady --estimate"; do
  record "day$options" day.txt $options
  record "motoring$options" motoring.txt $options
  record "undersail$options" motoring.txt --under-sail $options
  record "silent$options" silent.txt --under-sail $options
  record "sailing$options" sailing.txt $options
done

# The cells of the default recording whose last write fell under engine or in the settle time
# after (the ticks between "engine running" and "under sail" of the --under-sail run).
"$cli" cells "$truth" | awk -F'\t' 'NR > 1 && $3 != "" { print $1 "\t" $2 "\t" $3 }' >truth.cells
awk -F'\t' '
  FILENAME == ARGV[1] && NF == 2 && $2 == "engine running" { start[++legs] = $1 }
  FILENAME == ARGV[1] && NF == 2 && $2 == "under sail" { stop[legs] = $1 }
  FILENAME == ARGV[2] && NF == 5 { last[$2 "\t" $3] = $1; value[$2 "\t" $3] = $5 }
  FILENAME == ARGV[3] { truth[$1 "\t" $2] = $3 }
  END {
    for (cell in last) {
      for (l = 1; l <= legs; ++l) {
        if (last[cell] >= start[l] && (stop[l] == "" || last[cell] < stop[l])) {
          if (truth[cell] > 0) printf "%.2f\n", 100 * (value[cell] - truth[cell]) / truth[cell]
          else print "none"
          break
        }
      }
    }
  }' undersail.trace motoring.trace truth.cells | sort -g >motoring.errors
awk '
  $1 == "none" { ++beyond; next }
  { e[++n] = $1; if ($1 > 0) ++high }
  END {
    printf "motoring cells in the default recording: %d", n + beyond
    if (beyond) printf " (%d where the truth has no value)", beyond
    if (n) printf "; against the truth: %d above it, median %+.1f%%, highest %+.1f%%", high, e[int((n + 1) / 2)], e[n]
    print ""
  }' motoring.errors
