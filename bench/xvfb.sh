# Sourced by the window benchmarks: DISPLAY is used when set; otherwise an Xvfb of our own is
# started (and stopped again by `xvfb_stop`). Mesa's software renderer and no audio device, as the
# figures are quoted for. `xvfb_session` does it all: a scratch folder in $data, the screen, and
# an exit trap that stops the screen and removes the folder. `median` reads numbers, one a line,
# and prints their median: the window figures are quoted as medians of a few runs.
xvfb_pid=""
xvfb_stop() { if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi; }
xvfb_start() {  # xvfb_start SCRATCH_FOLDER
  if [ -z "${DISPLAY:-}" ]; then
    local fifo="$1/displayfd" num
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$fifo" 2>/dev/null &
    xvfb_pid=$!
    read -r num <"$fifo"
    export DISPLAY=":$num"
  fi
  export SDL_VIDEODRIVER=x11 LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
}
xvfb_session() {
  data="$(mktemp -d)"
  trap 'xvfb_stop; rm -rf "$data"' EXIT
  xvfb_start "$data"
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
