#!/usr/bin/env bash
# CPU seconds per wall second of mission 1 in a window at each frame-rate cap, under Xvfb with
# Mesa's software renderer. One line per cap: the frames per second reached and the CPU share
# (1.00 = one core busy all the time), both over the run less its start-up.
#
#   bench/fps_cap_cpu.sh [BINARY] [SECONDS]      (default build/release/src/tallgrass, 6 s)
# DISPLAY is used when set; otherwise an Xvfb of our own is started and stopped again.
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${1:-build/release/src/tallgrass}"
secs="${2:-6}"
[ -x "$bin" ] || { echo "fps_cap_cpu: no game binary at $bin (build the release preset)" >&2; exit 1; }

. bench/xvfb.sh
xvfb_session

# "wall user system" seconds of one run of the game.
measure() {
  local TIMEFORMAT='%R %U %S'
  { time "$bin" --data-dir "$data" --level 1 "$@" >"$data/out" 2>&1; } 2>&1 | tail -1
}
# Frames the run reports at its end ("window: N frames in S s ...").
frames_of() { sed -n 's/.*window: \([0-9]*\) frames in \([0-9.]*\) s.*/\1 \2/p' "$data/out" | tail -1; }

read -r base_wall base_user base_sys < <(measure --frames 1)
echo "start-up and first frame: ${base_wall} s wall, $(awk -v u="$base_user" -v s="$base_sys" 'BEGIN { print u + s }') s CPU"
printf '%-10s %8s %10s\n' cap fps cpu/wall
for cap in 30 60 120 0; do
  read -r wall user sys < <(measure --fps-cap "$cap" --seconds "$secs")
  read -r frames run < <(frames_of)
  awk -v cap="$cap" -v w="$wall" -v u="$user" -v s="$sys" -v bw="$base_wall" -v bu="$base_user" \
      -v bs="$base_sys" -v f="$frames" -v r="$run" 'BEGIN {
    wall = w - bw; if (wall < 0.1) wall = 0.1
    cpu = (u + s) - (bu + bs)
    printf "%-10s %8.1f %10.2f\n", (cap == 0 ? "unlimited" : cap), f / r, cpu / wall }'
done
