#!/usr/bin/env bash
# Side-by-side start-up, memory and frame-time figures of the desktop game and of the floor
# program (an empty SDL2 + GL window with SDL2_mixer and one font, one frame, exit), in one
# run under the same display. Needs a built tree: cmake -S . -B build -G Ninja && ninja -C build
#
#   bench/desktop/measure.sh [BUILD_DIR] [RUNS]
#
# Reports for both: time from launch to the first presented frame (median of RUNS) and peak
# RSS (/usr/bin/time -v, largest of RUNS); for the game also the mean and 99th-percentile
# frame times over 600 frames of the bench scene (50 meshes, 200 particles, a screen of UI):
# the game's (main) thread, and the render thread that submits to GL and swaps.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build}"
runs="${2:-5}"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s '-screen 0 1080x1920x24 -noreset' "$0" "$build" "$runs"
fi
export SDL_AUDIODRIVER=dummy
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

# One launch: prints "first_frame_ms peak_rss_kb".
launch() {
  local out
  out=$( { /usr/bin/time -v "$@" --launch-ns "$(date +%s%N)" 2>&1 1>&3 | grep 'Maximum resident' | awk '{print $6}'; } 3>&1 )
  local ms rss
  ms=$(printf '%s\n' "$out" | sed -n 's/.*first_frame_ms=\([0-9.]*\).*/\1/p' | head -1)
  rss=$(printf '%s\n' "$out" | grep -E '^[0-9]+$' | tail -1)
  echo "$ms $rss"
}
median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }

floor_ms=(); floor_rss=(); game_ms=(); game_rss=()
for _ in $(seq "$runs"); do
  read -r ms rss < <(launch "$build/tarvex_floor"); floor_ms+=("$ms"); floor_rss+=("$rss")
  read -r ms rss < <(launch "$build/tarvex" --data-dir "$data" --frames 1); game_ms+=("$ms"); game_rss+=("$rss")
done
fm=$(printf '%s\n' "${floor_ms[@]}" | median); gm=$(printf '%s\n' "${game_ms[@]}" | median)
fr=$(printf '%s\n' "${floor_rss[@]}" | sort -n | tail -1); gr=$(printf '%s\n' "${game_rss[@]}" | sort -n | tail -1)

bench=$("$build/tarvex" --data-dir "$data" --bench-scene --frames 601 2>/dev/null | grep '^frames=')
field() { printf '%s\n' "$bench" | sed -n "s/.*$1=\([0-9.]*\).*/\1/p"; }

printf '%-34s %10s %10s %8s\n' "" floor game ratio
printf '%-34s %10.1f %10.1f %8.2f\n' "first frame after launch (ms)" "$fm" "$gm" "$(awk -v a="$gm" -v b="$fm" 'BEGIN{print a/b}')"
printf '%-34s %10d %10d %8.2f\n' "peak RSS (kB)" "$fr" "$gr" "$(awk -v a="$gr" -v b="$fr" 'BEGIN{print a/b}')"
printf 'bench scene, %s frames: frame time mean %s ms, p99 %s ms; main-thread CPU mean %s ms, p99 %s ms\n' \
  "$(field frames)" "$(field frame_mean_ms)" "$(field frame_p99_ms)" "$(field thread_cpu_mean_ms)" "$(field thread_cpu_p99_ms)"
printf '  render thread (GL submission and swap) CPU per frame: mean %s ms, p99 %s ms\n' \
  "$(field render_cpu_mean_ms)" "$(field render_cpu_p99_ms)"
echo "targets: first frame and peak RSS within 1.3x the floor; p99 CPU frame time under 2 ms"
