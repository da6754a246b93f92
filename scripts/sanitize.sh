#!/usr/bin/env bash
# Builds the game, the unit suite and the tools it runs into build-sanitize/ with
# AddressSanitizer and UndefinedBehaviorSanitizer (clang; the "sanitize" preset of
# CMakePresets.json, the same build scripts/fuzz.sh builds its targets in), then runs the unit
# suite under them: the unit tests, the whole-process runs of the game and a two-minute
# headless bot game. A sanitizer report fails the run. scripts/test.sh runs this after the
# window tests: the unit suite is built and run here only.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/install_packages.sh scripts/packages.txt scripts/packages-fuzz.txt
# The sanitized build takes the generated sprites and sounds from build/.
[ -d build/generated/sprites ] || bash scripts/setup.sh

if [ ! -f build-sanitize/build.ninja ] || [ -n "${TARVEX_WERROR:-}" ]; then
  cmake --preset sanitize -DTARVEX_WERROR="${TARVEX_WERROR:-OFF}" >/dev/null
fi
# Only what the unit suite runs: no window tests, no benchmarks; the install tests install
# the game with its manual page and icons.
cmake --build --preset sanitize -j "$(nproc)"

export ASAN_OPTIONS="detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_AUDIODRIVER=dummy
cd build-sanitize
ctest -L unit --output-on-failure -j "$(nproc)" --timeout 600
