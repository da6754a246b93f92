#!/usr/bin/env bash
# Takes the README's screenshots: the lobby, play, the revive offer, the win and lose screens,
# the store, and the platform's screens over the game (a full-screen ad, the rewarded video,
# the review sheet, the leaderboard page), each from a scripted run of build/tarvex in a real window under Xvfb, at
# fixed times after start.
#
#   bash scripts/screenshots.sh                     # docs/screenshots/, 540x960 and 960x540
#   bash scripts/screenshots.sh OUT 720x1280 ...    # into OUT, at the given window sizes
#
# Each shot is its own run with a fresh data folder and a fixed seed. Level 10 is used
# throughout: without taps its runner takes two keys and then hits an obstacle (about 10.4 s
# after start), so one run shows the revive offer and, after "No thanks", the lose screen
# with two keys collected; the autopilot wins it (about 11.7 s). The win shot keeps the rating
# prompt away (its review sheet has a shot of its own); Next on the win screen shows the
# interstitial, "Revive" on the revive offer the rewarded video.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="$root/build/tarvex"
out="${1:-$root/docs/screenshots}"
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(540x960 960x540)
[ -x "$game" ] || { echo "screenshots: build the game first (cmake --build build)" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "screenshots: needs xvfb-run (Debian package xvfb)" >&2; exit 1; }
mkdir -p "$out"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# name, seconds, then the game's own options
shots=(
  "lobby|6|--level 10 --set TOTAL_COIN_KEY=1250"
  "store|7.5|--level 10 --set TOTAL_COIN_KEY=1250 --script $scratch/store.txt"
  "play|8.6|--level 10 --play-now --bot --set TOTAL_COIN_KEY=1250"
  "revive|13.4|--level 10 --play-now --set TOTAL_COIN_KEY=1250"
  "lose|18.5|--level 10 --play-now --set TOTAL_COIN_KEY=1250 --script $scratch/lose.txt"
  "win|17.6|--level 10 --play-now --bot --set TOTAL_COIN_KEY=1250 --set RATE_ME_NEVER_SHOW=1"
  "review|17.6|--level 10 --play-now --bot --set TOTAL_COIN_KEY=1250"
  "ad|18.5|--level 10 --play-now --bot --set TOTAL_COIN_KEY=1250 --set RATE_ME_NEVER_SHOW=1 --script $scratch/ad.txt"
  "video|18.5|--level 10 --play-now --set TOTAL_COIN_KEY=1250 --script $scratch/video.txt"
  "leaderboard|7|--level 10 --set TOTAL_COIN_KEY=1250 --script $scratch/leaderboard.txt"
)
echo "at 5.0 click Canvas/UILobby/groupHolder/btnStore" >"$scratch/store.txt"
echo "at 16.6 click Canvas/UIRevive/btnNoThank" >"$scratch/lose.txt"
echo "at 15.5 click Canvas/UIEndGame/goWin/btnNextGame" >"$scratch/ad.txt"
echo "at 13.6 click Canvas/UIRevive/btnRevive" >"$scratch/video.txt"
echo "at 5.0 click Canvas/UILobby/groupHolder/btnRanking" >"$scratch/leaderboard.txt"

pids=()
finish() {
  for p in "${pids[@]}"; do wait "$p" || { echo "screenshots: a run failed (logs in $scratch)" >&2; trap - EXIT; exit 1; }; done
  pids=()
}
for size in "${sizes[@]}"; do
  for shot in "${shots[@]}"; do
    IFS='|' read -r name at opts <<<"$shot"
    data="$scratch/data-$name-$size"
    # shellcheck disable=SC2086 # opts holds several options on purpose
    SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1920x1920x24 -noreset' \
      "$game" --window "$size" --data-dir "$data" --seed 7 $opts \
      --screenshot "$out/$name-$size.png" --screenshot-at "$at" >"$scratch/$name-$size.log" 2>&1 &
    pids+=($!)
    # Six windows at a time keep the software renderer's frames short enough for the timings.
    [ ${#pids[@]} -lt 6 ] || finish
  done
done
finish
ls -1 "$out"/*.png | sed "s|^$root/||"
