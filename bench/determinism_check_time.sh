#!/bin/sh
# Seconds the generated-assets determinism check takes, the old way (every generator run twice
# into fresh folders) against the new (each run once, compared with the build's own output), on
# two cores, interleaved; prints each round and the medians.
#   bench/determinism_check_time.sh [build dir, default build/ci] [rounds, default 3]
set -eu
B=$(cd "${1:-build/ci}" && pwd)
ROUNDS=${2:-3}
HERE=$(cd "$(dirname "$0")/.." && pwd)
T=$B/tools
OLD=$(mktemp -d)
trap 'rm -rf "$OLD"' EXIT
# The old script, as it was before the check was split.
git -C "$HERE" show 11f488f:tools/check_determinism.cmake > "$OLD/old.cmake"
now() { date +%s.%N; }
old=""; new=""
for r in $(seq "$ROUNDS"); do
  t0=$(now)
  taskset -c 0,1 cmake "-DTOOLS=$T/tallgrass_gen_sounds|$T/tallgrass_gen_textures|$T/tallgrass_gen_movie|$T/tallgrass_gen_icons" \
    "-DWORK=$OLD/work" -P "$OLD/old.cmake" > /dev/null
  t1=$(now)
  # The four checks as ctest runs them: side by side on the two cores.
  taskset -c 0,1 ctest --test-dir "$B" -j 2 -R '^generated_assets_deterministic\.' > /dev/null
  t2=$(now)
  o=$(echo "$t1 - $t0" | bc); n=$(echo "$t2 - $t1" | bc)
  echo "round $r: old $o s, new $n s"
  old="$old $o"; new="$new $n"
done
median() { echo "$@" | tr ' ' '\n' | sed '/^$/d' | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
mo=$(median $old); mn=$(median $new)
echo "median: old $mo s, new $mn s, ratio $(echo "scale=2; $mo / $mn" | bc)"
