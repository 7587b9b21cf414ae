#!/usr/bin/env bash
# The window figures of the game beside the bare SDL2 + GL program (bench_bare), in one run,
# under Xvfb with Mesa's software renderer: start-up to the first shown frame (from the start of
# the program to the return of its first buffer swap, and the whole one-frame run with its
# tear-down beside it), CPU per second of
# the main menu at rest against the bare program presenting at the same rate (and how many of
# the menu's frames were drawn at all), and the peak memory of the menus and of a mission.
# Medians of RUNS runs; the ratios are what to read on a shared machine. The frame costs on one
# rasteriser thread are bench_menus' and bench_missions'.
#
#   bench/figures.sh [GAME] [BARE] [RUNS]   (default build/ci/src/tallgrass, build/ci/bench/bench_bare, 5)
set -euo pipefail
cd "$(dirname "$0")/.."
bin="$(realpath "${1:-build/ci/src/tallgrass}")"
bare="$(realpath "${2:-build/ci/bench/bench_bare}")"
runs="${3:-5}"
secs=8
for b in "$bin" "$bare"; do [ -x "$b" ] || { echo "figures: no program at $b" >&2; exit 1; }; done

. bench/xvfb.sh
xvfb_session

# "wall cpu peak-KiB" of one run of a program.
measure() {
  /usr/bin/time -f '%e %U %S %M' -o "$data/time" "$@" >"$data/out" 2>&1 || true
  awk '{ printf "%s %.3f %s\n", $1, $2 + $3, $4 }' "$data/time"
}
# The median of column COL over RUNS runs of a command.
median_of() {
  local col="$1"; shift
  for _ in $(seq "$runs"); do measure "$@" | cut -d' ' -f"$col"; done | median
}
game=("$bin" --data-dir "$data/save")
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

# A first run plays the first-run movie; the figures are of later starts.
mkdir -p "$data/save"
measure "${game[@]}" --frames 1 >/dev/null

# "first-frame whole-run" seconds of one run: the program writes the wall clock at its first
# shown frame ("first frame shown at S.US"), read against the clock just before it started.
start_figures() {
  local t0 shown
  t0=$EPOCHREALTIME
  read -r wall _ < <(measure "$@")
  shown=$(sed -n 's/.*first frame shown at \([0-9.]*\).*/\1/p' "$data/out" | head -1)
  awk -v a="$t0" -v b="${shown:-0}" -v w="$wall" 'BEGIN { printf "%.4f %s\n", (b > 0 ? b - a : 0), w }'
}
# The two programs by turns, so that a change in the machine's load falls on both.
for _ in $(seq "$runs"); do
  start_figures "${game[@]}" --frames 1 >>"$data/start_game"
  start_figures "$bare" >>"$data/start_bare"
done
first_game=$(cut -d' ' -f1 "$data/start_game" | median)
first_bare=$(cut -d' ' -f1 "$data/start_bare" | median)
whole_game=$(cut -d' ' -f2 "$data/start_game" | median)
whole_bare=$(cut -d' ' -f2 "$data/start_bare" | median)
printf '%-44s %10s %10s %8s\n' figure game bare ratio
printf '%-44s %10s %10s %8s\n' "start-up to the first shown frame (s)" "$first_game" "$first_bare" \
  "$(ratio "$first_game" "$first_bare")"
printf '%-44s %10s %10s %8s\n' "  the whole one-frame run (s)" "$whole_game" "$whole_bare" \
  "$(ratio "$whole_game" "$whole_bare")"

# CPU per second of the steady part: a long run less a one-frame run of the same program.
steady_cpu() {  # steady_cpu SHORT_CMD... -- LONG_CMD...
  local short=() long=()
  while [ "$1" != "--" ]; do short+=("$1"); shift; done
  shift
  long=("$@")
  for _ in $(seq "$runs"); do
    read -r w1 c1 _ < <(measure "${short[@]}")
    read -r w2 c2 _ < <(measure "${long[@]}")
    awk -v w1="$w1" -v c1="$c1" -v w2="$w2" -v c2="$c2" 'BEGIN { printf "%.4f\n", (c2 - c1) / (w2 - w1) }'
  done | median
}
# The main menu plays the first-run movie (4 s) in every process: the short run ends soon after
# it, the long one rests on the menu for $secs seconds more.
menu_cpu=$(steady_cpu "${game[@]}" --scene MainMenu --seconds 5 -- "${game[@]}" --scene MainMenu --seconds $((5 + secs)))
drawn=$(sed -n 's/.*window: \([0-9]*\) frames in .*, \([0-9]*\) drawn.*/\2 of \1/p' "$data/save/tallgrass.log" | tail -1)
bare_cpu=$(steady_cpu "$bare" -- "$bare" "$secs" 60)
printf '%-44s %10s %10s %8s\n' "main menu at rest, CPU s per s at 60/s" "$menu_cpu" "$bare_cpu" \
  "$(ratio "$menu_cpu" "$bare_cpu")"
echo "  menu frames drawn: ${drawn:-(not reported)}"

peak_bare=$(median_of 3 "$bare")
peak_menu=$(median_of 3 "${game[@]}" --scene MainMenu --seconds 6)
peak_mission=$(median_of 3 "${game[@]}" --level 12 --autoplay --seconds "$secs")
mib() { awk -v k="$1" 'BEGIN { printf "%.0f", k / 1024 }'; }
printf '%-44s %10s %10s %8s\n' "peak memory, main menu (MiB)" "$(mib "$peak_menu")" "$(mib "$peak_bare")" \
  "$(ratio "$peak_menu" "$peak_bare")"
printf '%-44s %10s %10s %8s\n' "peak memory, mission 12 in play (MiB)" "$(mib "$peak_mission")" \
  "$(mib "$peak_bare")" "$(ratio "$peak_mission" "$peak_bare")"
