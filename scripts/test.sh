#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: in build/ the window tests (label gui; under
# Xvfb with Mesa's software renderer, so no display is needed), the layer rule, the tools'
# checks and the whole-process runs of the game; then, from the sanitized build
# (scripts/sanitize.sh, build-sanitize/), the unit suite under AddressSanitizer and
# UndefinedBehaviorSanitizer. The tests against a real ClickHouse server (label clickhouse)
# run apart: `ctest -L clickhouse` in build/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
(
  cd "$root/build"
  ctest_args=(--output-on-failure -j "$(nproc)" --timeout 300 -LE clickhouse)
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    # -noreset: an X server resets when its last client leaves and refuses connections
    # while it does, so a test opening its second window could find no display.
    xvfb-run -a -s '-screen 0 1080x1920x24 -noreset' ctest "${ctest_args[@]}"
  else
    ctest "${ctest_args[@]}"
  fi
)
bash "$root/scripts/sanitize.sh"
