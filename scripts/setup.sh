#!/usr/bin/env bash
# Installs the missing Debian packages (only when something is missing) and builds the
# project into build/: the game, its tools, benchmarks and window tests; the unit suite is
# built by scripts/sanitize.sh (build-sanitize/), as scripts/test.sh runs it. Safe to run
# again: a complete machine skips apt-get entirely.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

bash scripts/install_packages.sh scripts/packages.txt

jobs="$(nproc)"
# TARVEX_WERROR=ON (CI) makes every compiler warning an error. TARVEX_LINE_TABLES=1 (CI, whose
# package is stripped anyway) keeps only file and line of the debug information: quicker to
# compile and link.
args=()
if [ -n "${TARVEX_LINE_TABLES:-}" ]; then
  args+=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG")
fi
if [ ! -f build/build.ninja ] || [ -n "${TARVEX_WERROR:-}" ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${TARVEX_BUILD_TYPE:-RelWithDebInfo}" \
        -DTARVEX_WERROR="${TARVEX_WERROR:-OFF}" -DTARVEX_UNIT_SUITE=OFF "${args[@]}" >/dev/null
fi
cmake --build build -j "$jobs"
