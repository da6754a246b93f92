#!/usr/bin/env bash
# Contact sheets of a hit and of a flip: a frame every 0.05 s over 0.5 s (eleven frames),
# each its own run of build/tarvex in a real window under Xvfb (fixed seed, fresh data
# folder, --screenshot at its time), composed by scripts/contact_sheet.py, which also
# prints how many pixels of the lower half of the screen change from frame to frame.
#
#   bash scripts/contact_sheet.sh                 # docs/contact-hit.png, docs/contact-flip.png
#   bash scripts/contact_sheet.sh OUT 720x1280    # into OUT, at that window size
#
# The hit: level 10 without taps meets an obstacle; its time comes from a headless run of
# the same options (the trace's first obstacle contact, real time), and the sheet starts
# 0.05 s before it. The flip: a tap at 8.0 s on level 10, the sheet starting at the tap.
# The window runs on real time, so runs side by side drift apart by a few frames: one at a
# time by default (CONTACT_SHEET_JOBS=N runs N at once).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="$root/build/tarvex"
out="${1:-$root/docs}"
size="${2:-540x960}"
[ -x "$game" ] || { echo "contact_sheet: build the game first (cmake --build build)" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "contact_sheet: needs xvfb-run (Debian package xvfb)" >&2; exit 1; }
mkdir -p "$out"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
common=(--level 10 --play-now --seed 7 --set TOTAL_COIN_KEY=1250)

"$game" --headless "${common[@]}" --data-dir "$scratch/probe" --seconds 14 --trace "$scratch/probe.jsonl" >/dev/null 2>&1
contact="$(python3 -c '
import json, sys
for line in open(sys.argv[1]):
    j = json.loads(line)
    if j["kind"] == "contact" and j["tag"] == "Obstacle":
        print(j["rt"]); break
' "$scratch/probe.jsonl")"
[ -n "$contact" ] || { echo "contact_sheet: the probe run met no obstacle" >&2; exit 1; }
echo "at 8.0 tap" >"$scratch/flip.txt"

shoot() {  # name start [game options...]
  local name="$1" start="$2"; shift 2
  local pids=() files=()
  for k in 0 1 2 3 4 5 6 7 8 9 10; do
    local at file
    at="$(python3 -c "print(round($start + 0.05 * $k, 4))")"
    file="$scratch/$name-$k.png"
    files+=("$file")
    SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1920x1920x24 -noreset' \
      "$game" --window "$size" --data-dir "$scratch/data-$name-$k" "${common[@]}" "$@" \
      --screenshot "$file" --screenshot-at "$at" >"$scratch/$name-$k.log" 2>&1 &
    pids+=($!)
    if [ ${#pids[@]} -ge "${CONTACT_SHEET_JOBS:-1}" ]; then for p in "${pids[@]}"; do wait "$p"; done; pids=(); fi
  done
  for p in "${pids[@]}"; do wait "$p"; done
  echo "$name: frames from $start s, every 0.05 s"
  python3 "$root/scripts/contact_sheet.py" "$out/contact-$name.png" 4 "${files[@]}" | sed "s|$scratch/||"
}
shoot hit "$(python3 -c "print(round($contact - 0.05, 4))")"
shoot flip 8.0 --script "$scratch/flip.txt"
