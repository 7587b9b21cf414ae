#!/usr/bin/env bash
# Where the peak memory of the game is, beside the bare SDL2 + GL program (bench_bare), in one
# run under Xvfb with Mesa's software renderer: the main menu (the first-run movie plays over
# it) and mission 12 in play. For each, the peak RSS as the kernel counts it, and the process's
# mappings at the highest RSS seen while sampling (every few ms), split into what holds them:
# the GL driver's code (LLVM and the rasteriser), the heap, other anonymous memory (thread
# stacks, large allocations, the driver's texture storage and compiled shaders), the X server's
# shared image, FFmpeg and what it pulls in, the program itself and the other libraries.
# Medians of RUNS runs for the peak; the split is of the last run.
#
#   bench/memory.sh [GAME] [BARE] [RUNS]   (default build/ci/src/tallgrass, build/ci/bench/bench_bare, 3)
set -euo pipefail
cd "$(dirname "$0")/.."
bin="$(realpath "${1:-build/ci/src/tallgrass}")"
bare="$(realpath "${2:-build/ci/bench/bench_bare}")"
runs="${3:-3}"
for b in "$bin" "$bare"; do [ -x "$b" ] || { echo "memory: no program at $b" >&2; exit 1; }; done

. bench/xvfb.sh
xvfb_session

# Runs a program to its end; prints its peak RSS in KiB and leaves the mappings at the highest
# RSS sampled in $data/smaps.
sample() {
  /usr/bin/time -f '%M' -o "$data/time" "$@" >/dev/null 2>&1 &
  local timer=$! pid="" best=0 rss
  while kill -0 "$timer" 2>/dev/null; do
    [ -n "$pid" ] || pid=$(pgrep -P "$timer" | head -1) || true
    if [ -n "$pid" ] && rss=$(awk '/^Rss:/ { print $2 }' "/proc/$pid/smaps_rollup" 2>/dev/null) &&
      [ -n "$rss" ] && [ "$rss" -gt "$best" ]; then
      best=$rss
      cp "/proc/$pid/smaps" "$data/smaps" 2>/dev/null || true
    fi
  done
  wait "$timer" || true
  cat "$data/time"
}

# "class MiB" lines of the mappings in $data/smaps.
split() {
  awk '
    /^[0-9a-f]+-[0-9a-f]+ / {
      name = (NF >= 6) ? $6 : ""
      if (name ~ /libLLVM|swrast_dri|libgallium/) class = "GL driver code"
      else if (name == "[heap]") class = "heap"
      else if (name == "" || name ~ /^\[(stack|anon)/) class = "other anonymous"
      else if (name ~ /SYSV/) class = "X shared image"
      else if (name ~ /libav|libsw|libx26|libvpx|libdav1d|libaom|librsvg|libgnutls|libcrypto|libsrt|libzvbi|libcodec2|libgsm|libmp3lame|libopenjp|libshine|libsnappy|libspeex|libtheora|libtwolame|libwebp|libxvid|libx264|libSvtAv1|librav1e|libbluray|libgme|libopenmpt|libchromaprint|librabbitmq|libssh|libzmq|libudfread|libva|libvdpau|libOpenCL|libmfx|libsoxr|libgcrypt/) class = "FFmpeg and its libraries"
      else if (name ~ prog) class = "the program"
      else class = "other libraries"
      next
    }
    /^Rss:/ { kib[class] += $2 }
    END { for (c in kib) { printf "%s|%.1f\n", c, kib[c] / 1024; all += kib[c] }
          printf "total|%.1f\n", all / 1024 }' prog="$1" "$data/smaps"
}

game=("$bin" --data-dir "$data/save")
mkdir -p "$data/save"
sample "${game[@]}" --frames 1 >/dev/null  # the first run's own movie and store

declare -A peak parts
cases=(bare menu mission)
for _ in $(seq "$runs"); do
  for c in "${cases[@]}"; do
    case "$c" in
      bare) kib=$(sample "$bare" 2 60) ;;
      menu) kib=$(sample "${game[@]}" --scene MainMenu --seconds 6) ;;
      mission) kib=$(sample "${game[@]}" --level 12 --autoplay --seconds 8) ;;
    esac
    peak[$c]+="$kib "
    parts[$c]=$(split "$(basename "$([ "$c" = bare ] && echo "$bare" || echo "$bin")")")
  done
done

printf '%-28s %10s %10s %10s\n' "MiB" bare menu mission
row() { printf '%-28s %10s %10s %10s\n' "$@"; }
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
row "peak RSS (median)" "$(mib "$(tr ' ' '\n' <<<"${peak[bare]}" | grep . | median)")" \
  "$(mib "$(tr ' ' '\n' <<<"${peak[menu]}" | grep . | median)")" \
  "$(mib "$(tr ' ' '\n' <<<"${peak[mission]}" | grep . | median)")"
echo "at the highest RSS sampled:"
for class in total "GL driver code" heap "other anonymous" "X shared image" "FFmpeg and its libraries" \
  "the program" "other libraries"; do
  vals=()
  for c in "${cases[@]}"; do
    v=$(awk -F'|' -v k="$class" '$1 == k { print $2 }' <<<"${parts[$c]}")
    vals+=("${v:-0}")
  done
  row "  $class" "${vals[@]}"
done
