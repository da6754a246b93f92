#!/usr/bin/env bash
# Side-by-side start-up, memory and per-frame CPU figures of the desktop game and of the floor
# programs, in one run under the same display. Needs a built tree (tarvex_measure, the game
# with the benchmarks' heap allocation counter, and tarvex_floor):
#   cmake -S . -B build -G Ninja && ninja -C build
#
#   bench/desktop/measure.sh [BUILD_DIR] [RUNS]
#
# Floors: "video" opens only SDL video and a GL context; "video+audio+font" also opens
# SDL2_mixer, libepoxy and a font, as the game does. Both present cleared frames at 60 a second.
# "covered" is the video floor that also covers the screen once per frame with one textured,
# alpha-blended quad: the least a game that draws a picture pays (on a software rasteriser
# that fill is most of it).
#  - first UI frame: launch to the first presented frame that shows the loading screen
#    (median of RUNS); for the floors their first frame;
#  - peak RSS: the game over 20 s of play (the autopilot on LEVEL 5: play, the win, the end
#    screen), the floors over 20 s of frames (/usr/bin/time -v, largest of RUNS);
#  - per screen (lobby, play, revive, end), per frame: the game's thread CPU, the render
#    thread's CPU, the whole process's CPU (every thread, the GL driver's included) against the
#    empty window's and the covered one's, and the heap allocations of the game's and the
#    render thread; the floors' whole-process CPU.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build}"
runs="${2:-5}"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s '-screen 0 1080x1920x24 -noreset' "$0" "$build" "$runs"
fi
export SDL_AUDIODRIVER=dummy
game="$build/tarvex_measure"
floor="$build/tarvex_floor"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# One launch under /usr/bin/time: prints the program's stdout, then "rss_kb=N".
launch() {
  local out="$scratch/out" err="$scratch/time"
  /usr/bin/time -v -o "$err" "$@" --launch-ns "$(date +%s%N)" >"$out" 2>/dev/null || true
  cat "$out"
  echo "rss_kb=$(awk '/Maximum resident/ {print $6}' "$err")"
}
field() { printf '%s\n' "$1" | sed -n "s/.*\b$2=\([0-9.]*\).*/\1/p" | tail -1; }
median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
largest() { sort -n | tail -1; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
# A fresh data folder for each game run: every run starts as a first start.
run_game() {
  local d="$scratch/data.$RANDOM"
  launch "$game" --data-dir "$d" "$@"
  rm -rf "$d"
}

# --- first frame and peak RSS -----------------------------------------------------------------
fv_ms=(); fa_ms=(); g_ms=(); g_frame=(); fv_rss=(); fa_rss=(); g_rss=()
for _ in $(seq "$runs"); do
  out=$(launch "$floor" --frames 2); fv_ms+=("$(field "$out" first_frame_ms)")
  out=$(launch "$floor" --frames 2 --audio-font); fa_ms+=("$(field "$out" first_frame_ms)")
  out=$(run_game --seconds 1)
  g_ms+=("$(field "$out" ui_frame_ms)"); g_frame+=("$(field "$out" ui_frame)")
done
# One 20 s run of each floor (1,200 frames) for RSS and CPU.
out=$(launch "$floor" --frames 1200); fv_rss+=("$(field "$out" rss_kb)"); fv_cpu="$(field "$out" proc_cpu_ms)"
out=$(launch "$floor" --frames 1200 --audio-font); fa_rss+=("$(field "$out" rss_kb)"); fa_cpu="$(field "$out" proc_cpu_ms)"
out=$(launch "$floor" --frames 1200 --cover); fc_cpu="$(field "$out" proc_cpu_ms)"
out=$(run_game --play-now --bot --level 5 --seconds 20 --measure-from 15.5)
g_rss+=("$(field "$out" rss_kb)"); end_out="$out"

fvm=$(printf '%s\n' "${fv_ms[@]}" | median); fam=$(printf '%s\n' "${fa_ms[@]}" | median)
gm=$(printf '%s\n' "${g_ms[@]}" | median); gf=$(printf '%s\n' "${g_frame[@]}" | median)
fvr=$(printf '%s\n' "${fv_rss[@]}" | largest); far=$(printf '%s\n' "${fa_rss[@]}" | largest)
gr=$(printf '%s\n' "${g_rss[@]}" | largest)

# --- per screen ------------------------------------------------------------------------------
lobby_out=$(run_game --seconds 8 --measure-from 4)
play_out=$(run_game --play-now --bot --level 5 --seconds 10 --measure-from 4)
revive_out=$(run_game --play-now --level 5 --seconds 9 --measure-from 6.8)
# The end screen once more without the store's review prompt, which a first win brings up 1 s
# in: on the desktop that sheet is the platform layer's own UI (built hidden at start-up, shown then).
endq_out=$(run_game --play-now --bot --level 5 --seconds 20 --measure-from 15.5 --set RATE_ME_NEVER_SHOW=1)

printf '%-36s %10s %10s %10s %8s %8s\n' "" "floor:vid" "+aud+font" game "/vid" "/aud+fnt"
printf '%-36s %10.1f %10.1f %10.1f %8s %8s\n' "first UI frame after launch (ms)" "$fvm" "$fam" "$gm" \
  "$(ratio "$gm" "$fvm")" "$(ratio "$gm" "$fam")"
printf '%-36s %10s %10s %10s\n' "  number of that frame" 1 1 "$gf"
printf '%-36s %10d %10d %10d %8s %8s\n' "peak RSS (kB), 20 s" "$fvr" "$far" "$gr" "$(ratio "$gr" "$fvr")" \
  "$(ratio "$gr" "$far")"
printf '%-36s %10.3f %10.3f\n' "whole-process CPU per frame (ms)" "$fv_cpu" "$fa_cpu"
printf '%-36s %10.3f %10s %10s %8s\n' "  the video floor + a covered screen" "$fc_cpu" "" "" "$(ratio "$fc_cpu" "$fv_cpu")"
echo
printf '%-8s %8s %10s %10s %10s %8s %8s %10s %10s\n' screen frames "game ms" "render ms" "process ms" "/empty" \
  "/covered" "game new" "render new"
for screen in lobby play revive end endq; do
  eval "o=\$${screen}_out"
  p=$(field "$o" proc_cpu_ms)
  printf '%-8s %8s %10s %10s %10s %8s %8s %10s %10s\n' "$screen" "$(field "$o" frames)" \
    "$(field "$o" thread_cpu_mean_ms)" "$(field "$o" render_cpu_mean_ms)" "$p" "$(ratio "$p" "$fv_cpu")" \
    "$(ratio "$p" "$fc_cpu")" "$(field "$o" main_allocs)" "$(field "$o" render_allocs)"
done
echo "(per frame: CPU means in ms, heap allocations ('new') of the game's and the render thread;"
echo " endq: the end screen without the store's review prompt)"
echo "targets: first UI frame and peak RSS within 1.3x the video floor; whole-process CPU per frame"
echo "within 3x the empty window's on every screen; no heap allocation in a steady frame"
echo "('/covered': against the video floor that covers the screen once a frame with one quad)"
