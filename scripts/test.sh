#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite. Window tests (label gui) run under
# Xvfb with Mesa's software renderer, so no display is needed. The tests against a real
# ClickHouse server (label clickhouse) run apart: `ctest -L clickhouse`.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
cd "$root/build"
ctest_args=(--output-on-failure -j "$(nproc)" --timeout 300 -LE clickhouse)
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  # -noreset: an X server resets when its last client leaves and refuses connections
  # while it does, so a test opening its second window could find no display.
  exec xvfb-run -a -s '-screen 0 1080x1920x24 -noreset' ctest "${ctest_args[@]}"
fi
exec ctest "${ctest_args[@]}"
