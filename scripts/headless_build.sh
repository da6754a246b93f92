#!/usr/bin/env bash
# Builds what every platform shares, without the desktop's window, into build-nodesktop/:
# TARVEX_DESKTOP=OFF (SDL, GL and the desktop font are not even looked for) and TARVEX_TOOLS=OFF
# (the generated sprites and sounds come from build/, as an Android build takes them from a
# host build). Then checks that the game without a window links none of the desktop's
# libraries and plays a level to its result. Quick to compile (-O0, no debug information):
# it proves the split, not the speed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/install_packages.sh scripts/packages.txt
[ -d build/generated/sprites ] || bash scripts/setup.sh

# The "headless-only" preset of CMakePresets.json, as the Android presets start from it.
if [ ! -f build-nodesktop/build.ninja ] || [ -n "${TARVEX_WERROR:-}" ]; then
  cmake --preset headless-only -DTARVEX_WERROR="${TARVEX_WERROR:-OFF}" >/dev/null
fi
cmake --build --preset headless-only -j "$(nproc)"

desktop=$(readelf -d build-nodesktop/tarvex_headless | grep NEEDED | grep -Ei 'SDL|GL|X11|wayland|asound|pulse' || true)
if [ -n "$desktop" ]; then
  echo "headless build: tarvex_headless links the desktop's libraries:"
  echo "$desktop"
  exit 1
fi

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
build-nodesktop/tarvex_headless --play-now --bot --seconds 30 --data-dir "$scratch/data" \
  --trace "$scratch/trace.jsonl" >/dev/null 2>"$scratch/log.txt" || { cat "$scratch/log.txt"; exit 1; }
grep '"kind":"result"' "$scratch/trace.jsonl" | sed 's/^/headless build: /' ||
  { echo "headless build: the game played to no result"; exit 1; }
if grep -q 'AUDIO:' "$scratch/log.txt"; then
  grep 'AUDIO:' "$scratch/log.txt"
  echo "headless build: sounds are missing"
  exit 1
fi
echo "headless build: the engine, the game and tarvex_headless build and play without the desktop"
