#!/usr/bin/env bash
# Plays every shipped level with the autopilot through the game binary on the headless
# virtual clock (`--headless --play-now --bot --level N`), one process per level, and
# reports how many it won. Usage: scripts/autopilot_levels.sh [path/to/tarvex] [levels]
# Exit status 0 when every level was won.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="${1:-$root/build/tarvex}"
levels="${2:-110}"
[ -x "$bin" ] || { echo "autopilot_levels: no game binary at $bin (build first)"; exit 2; }
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

start=$(date +%s%N)
won=0
lost=""
for level in $(seq 1 "$levels"); do
  trace="$scratch/trace-$level.jsonl"
  "$bin" --headless --play-now --bot --level "$level" --seconds 60 --data-dir "$scratch/data-$level" \
    --trace "$trace" >/dev/null 2>"$scratch/log-$level.txt" || { cat "$scratch/log-$level.txt"; exit 1; }
  # The first result of the run: a win of this level.
  result=$(grep -m1 '"kind":"result"' "$trace" || true)
  if [[ "$result" == *'"win":true'* && "$result" == *"\"level\":$level,"* ]]; then
    won=$((won + 1))
  else
    lost="$lost $level"
  fi
done
ms=$((($(date +%s%N) - start) / 1000000))
echo "autopilot: won $won of $levels levels in $((ms / 1000)).$(printf %03d $((ms % 1000))) s${lost:+ (lost:$lost)}"
[ "$won" -eq "$levels" ]
