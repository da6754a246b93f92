#!/usr/bin/env bash
# Builds the game, the unit tests and the tools they run into build-asan/ with AddressSanitizer
# and UndefinedBehaviorSanitizer, then runs the unit suite and a two-minute headless bot game
# under them. A sanitizer report fails the run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/install_packages.sh scripts/packages.txt

# -O1 keeps the sanitized build quick to compile and still fast to run; -g1 gives reports
# file and line.
if [ ! -f build-asan/build.ninja ]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVEX_SANITIZE=ON \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1" >/dev/null
fi
# Only what the unit suite runs: no window tests, no benchmarks; the install tests install
# the game with its manual page and icons.
cmake --build build-asan -j "$(nproc)" \
  --target tarvex tarvex_tests tarvex_level_check tarvex_level_gen tarvex_man tarvex_icons

export ASAN_OPTIONS="detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_AUDIODRIVER=dummy
cd build-asan
ctest -L unit --output-on-failure -j "$(nproc)" --timeout 600

data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
./tarvex --headless --play-now --bot --seconds 120 --data-dir "$data"
