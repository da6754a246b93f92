#!/usr/bin/env bash
# Builds what every platform shares, without the desktop's window, into build-nodesktop/:
# TARVEX_DESKTOP=OFF (SDL, GL and the desktop font are not even looked for) and TARVEX_TOOLS=OFF
# (the generated sprites and sounds come from build/, as an Android build takes them from a
# host build). Then checks that the game without a window links none of the desktop's
# libraries and plays a level to its result. Quick to compile (-O0, no debug information):
# it proves the split, not the speed.
#   bash scripts/headless_build.sh              the whole build above
#   bash scripts/headless_build.sh --from-build  (CI) configures the same build only, and checks
#       build/tarvex_headless, which the desktop build links from the same shared layers (the
#       same sources and flags; no desktop header is reachable from them: the layer guards)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/install_packages.sh scripts/packages.txt
[ -d build/generated/sprites ] || bash scripts/setup.sh

from_build=0
[ "${1:-}" = "--from-build" ] && from_build=1

# The "headless-only" preset of CMakePresets.json, as the Android presets start from it.
if [ ! -f build-nodesktop/build.ninja ] || [ -n "${TARVEX_WERROR:-}" ] || [ "$from_build" -eq 1 ]; then
  cmake --preset headless-only -DTARVEX_WERROR="${TARVEX_WERROR:-OFF}" >/dev/null
fi
if [ "$from_build" -eq 1 ]; then
  game=build/tarvex_headless
  cmake --build build -j "$(nproc)" --target tarvex_headless
else
  game=build-nodesktop/tarvex_headless
  cmake --build --preset headless-only -j "$(nproc)"
fi

desktop=$(readelf -d "$game" | grep NEEDED | grep -Ei 'SDL|GL|X11|wayland|asound|pulse' || true)
if [ -n "$desktop" ]; then
  echo "headless build: tarvex_headless links the desktop's libraries:"
  echo "$desktop"
  exit 1
fi

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
"$game" --play-now --bot --seconds 30 --data-dir "$scratch/data" \
  --trace "$scratch/trace.jsonl" >/dev/null 2>"$scratch/log.txt" || { cat "$scratch/log.txt"; exit 1; }
grep '"kind":"result"' "$scratch/trace.jsonl" | sed 's/^/headless build: /' ||
  { echo "headless build: the game played to no result"; exit 1; }
if grep -q 'AUDIO:' "$scratch/log.txt"; then
  grep 'AUDIO:' "$scratch/log.txt"
  echo "headless build: sounds are missing"
  exit 1
fi
if [ "$from_build" -eq 1 ]; then
  echo "headless build: configured without the desktop; tarvex_headless links and plays without it"
else
  echo "headless build: the engine, the game and tarvex_headless build and play without the desktop"
fi
