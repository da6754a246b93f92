#!/usr/bin/env bash
# Repeated window starts of the game, each with three extra environment variables (they make
# the environment grow as the game adds its own entries), to catch start-up crashes that
# depend on timing between the game's threads. Each run opens the window, runs 0.3 s of wall
# time (--wall-seconds) and exits; a run that ends by a signal counts as a crash.
#
#   bench/desktop/window_starts.sh [BUILD_DIR] [STARTS]   (default: build, 150)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build}"
starts="${2:-150}"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s '-screen 0 1080x1920x24 -noreset' "$0" "$build" "$starts"
fi
game="$build/tarvex"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
ok=0; crashed=0; failed=0
for i in $(seq "$starts"); do
  rc=0
  env SDL_AUDIODRIVER=dummy TARVEX_START_A="run $i" TARVEX_START_B="$RANDOM" TARVEX_START_C="$scratch" \
    "$game" --data-dir "$scratch/data.$i" --wall-seconds 0.3 >"$scratch/out" 2>&1 || rc=$?
  if [ "$rc" -eq 0 ]; then
    ok=$((ok + 1))
  elif [ "$rc" -gt 128 ]; then
    crashed=$((crashed + 1))
    echo "start $i: signal $((rc - 128))"; tail -3 "$scratch/out"
  else
    failed=$((failed + 1))
    echo "start $i: exit $rc"; tail -3 "$scratch/out"
  fi
  rm -rf "$scratch/data.$i"
done
printf 'starts=%d ok=%d crashed=%d failed=%d\n' "$starts" "$ok" "$crashed" "$failed"
[ "$crashed" -eq 0 ] && [ "$failed" -eq 0 ]
