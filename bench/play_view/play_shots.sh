#!/usr/bin/env bash
# Screenshots of play at the levels and window sizes the play view is judged at: a real window
# under Xvfb, the autopilot playing, one shot per level and size a few seconds into the run.
#
#   bash bench/play_view/play_shots.sh OUT [SECONDS]     # default 6.5 s after start
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
game="$root/build/tarvex"
out="${1:?usage: play_shots.sh OUT [SECONDS]}"
at="${2:-6.5}"
[ -x "$game" ] || { echo "play_shots: build the game first" >&2; exit 1; }
mkdir -p "$out"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
pids=()
finish() {
  for p in "${pids[@]}"; do wait "$p" || { echo "play_shots: a run failed (logs in $scratch)" >&2; trap - EXIT; exit 1; }; done
  pids=()
}
for size in 540x960 720x1280 540x1170 1280x720 1920x1080; do
  for level in 1 10 40 80 110; do
    SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1920x1920x24 -noreset' \
      "$game" --window "$size" --data-dir "$scratch/data-$level-$size" --seed 7 --level "$level" --play-now --bot \
      --set RATE_ME_NEVER_SHOW=1 --screenshot "$out/play-l$level-$size.png" --screenshot-at "$at" \
      >"$scratch/$level-$size.log" 2>&1 &
    pids+=($!)
    [ ${#pids[@]} -lt 5 ] || finish
  done
done
finish
ls -1 "$out"/*.png | wc -l
