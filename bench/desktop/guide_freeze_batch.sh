#!/usr/bin/env bash
# Plays level 1 without a single tap in many game windows at once, each on an Xvfb server of
# its own (so every window has the focus and none stands still), all started together so that
# the software renderer's frames come slow and uneven, and reports how many froze at the
# first-level guide: the guide's tap prompt shown before any result. A run that ends with a
# result (the runner hit an obstacle) or with neither counts as not frozen; the script then
# names it and exits 1.
#
#   taskset -c 2-10 bash bench/desktop/guide_freeze_batch.sh [GAME] [RUNS] [PLAY_SECONDS]
#
# GAME defaults to build/tarvex, RUNS to 50, PLAY_SECONDS (each game's --seconds) to 14. The
# traces and logs stay in a scratch folder that the report names.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
game="${1:-$root/build/tarvex}"
runs="${2:-50}"
seconds="${3:-14}"
[ -x "$game" ] || { echo "guide_freeze_batch: no game at $game (build it first)" >&2; exit 2; }
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "guide_freeze_batch: RUNS must be a whole number above 0, not '$runs'" >&2; exit 2; }
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] || { echo "guide_freeze_batch: PLAY_SECONDS must be a whole number above 0, not '$seconds'" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "guide_freeze_batch: needs Xvfb (Debian package xvfb)" >&2; exit 2; }
command -v python3 >/dev/null || { echo "guide_freeze_batch: needs python3" >&2; exit 2; }

scratch="$(mktemp -d)"
servers=()
games=()
cleanup() {
  for p in "${games[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${servers[@]}"; do kill "$p" 2>/dev/null || true; done
}
trap cleanup EXIT

# One server a run, on display numbers no other server holds.
displays=()
n=400
while [ ${#displays[@]} -lt "$runs" ]; do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then displays+=("$n"); fi
  n=$((n + 1))
done
for d in "${displays[@]}"; do
  Xvfb ":$d" -screen 0 600x1000x24 -nolisten tcp -noreset >"$scratch/xvfb-$d.log" 2>&1 &
  servers+=($!)
done
for d in "${displays[@]}"; do
  for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$d" ] && break; sleep 0.1; done
  [ -e "/tmp/.X11-unix/X$d" ] || { echo "guide_freeze_batch: Xvfb :$d did not start (see $scratch/xvfb-$d.log)" >&2; exit 2; }
done

started=$(date +%s.%N)
for i in $(seq 0 $((runs - 1))); do
  d="${displays[$i]}"
  DISPLAY=":$d" SDL_AUDIODRIVER=dummy "$game" --window 540x960 --level 1 --play-now --seed $((i + 1)) \
    --data-dir "$scratch/data-$i" --trace "$scratch/trace-$i.jsonl" --seconds "$seconds" \
    --wall-seconds $((seconds * 4)) >"$scratch/game-$i.log" 2>&1 &
  games+=($!)
done
failed_runs=0
for p in "${games[@]}"; do wait "$p" || failed_runs=$((failed_runs + 1)); done
games=()
wall=$(python3 -c "import time; print(f'{time.time() - $started:.1f}')")

python3 - "$scratch" "$runs" "$wall" "$failed_runs" <<'EOF'
import json, sys
scratch, runs, wall, failed = sys.argv[1], int(sys.argv[2]), sys.argv[3], int(sys.argv[4])
froze, lost, neither, frame_ms = 0, [], [], []
for i in range(runs):
    freeze = result = None
    last = None
    try:
        with open(f"{scratch}/trace-{i}.jsonl", encoding="utf-8") as f:
            for line in f:
                j = json.loads(line)
                last = j
                if j.get("kind") == "ui" and j.get("path") == "Canvas/UIGamePlay/goGuidePressScreen" \
                        and j.get("active") and freeze is None and result is None:
                    freeze = j
                if j.get("kind") == "result" and result is None:
                    result = j
    except (OSError, ValueError) as e:
        print(f"run {i}: no readable trace ({e})")
    if last and last.get("frame") and last.get("rt"):
        frame_ms.append(1000.0 * last["rt"] / last["frame"])
    if freeze is not None:
        froze += 1
    elif result is not None:
        lost.append(i)
        print(f"run {i}: no freeze; result at {result['rt']:.2f} s (win {result['win']})")
    else:
        neither.append(i)
        print(f"run {i}: neither a freeze nor a result")
mean = sum(frame_ms) / len(frame_ms) if frame_ms else 0.0
print(f"guide_freeze_batch: {froze} of {runs} froze at the guide; {len(lost)} lost without a freeze, "
      f"{len(neither)} with neither; {failed} exited non-zero; {wall} s of wall time; "
      f"mean frame {mean:.0f} ms (slowest run {max(frame_ms, default=0):.0f} ms)")
print(f"guide_freeze_batch: traces and logs in {scratch}")
sys.exit(0 if froze == runs and failed == 0 else 1)
EOF
