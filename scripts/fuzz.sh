#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz (clang's libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer) into build-sanitize/ (the "sanitize" preset of CMakePresets.json, which scripts/sanitize.sh shares) and
# runs each for SECONDS (default 30), starting from its seeds in tests/fuzz/corpus/<target>/.
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]     e.g. bash scripts/fuzz.sh 600 scene
# Inputs that found new paths are kept in build-sanitize/corpus/<target>/; an input that crashed
# is written to build-sanitize/findings/<target>/ and fails the run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
seconds="${1:-30}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(script level_record scene template remote_document window_geometry)
bash scripts/install_packages.sh scripts/packages.txt scripts/packages-fuzz.txt
# The sanitized build takes the generated sprites and sounds from build/.
[ -d build/generated/sprites ] || bash scripts/setup.sh

if [ ! -f build-sanitize/build.ninja ]; then
  cmake --preset sanitize >/dev/null
fi
cmake --build --preset fuzz -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

# As many targets at a time as there are cores: each still runs for SECONDS; a finding in any
# fails the run after all have ended, with the log of each that found one.
fuzz_one() {
  local t="$1"
  mkdir -p "build-sanitize/corpus/$t" "build-sanitize/findings/$t"
  "build-sanitize/tests/fuzz/fuzz_$t" "build-sanitize/corpus/$t" "tests/fuzz/corpus/$t" \
    -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="build-sanitize/findings/$t/" 2>"build-sanitize/fuzz_$t.log"
}
failed=()
running=()
finish_oldest() {
  local t="${running[0]}" pid="${pids[0]}"
  running=("${running[@]:1}")
  pids=("${pids[@]:1}")
  if ! wait "$pid"; then failed+=("$t"); fi
}
pids=()
for t in "${targets[@]}"; do
  [ ${#running[@]} -ge "$(nproc)" ] && finish_oldest
  echo "fuzz: $t for $seconds s"
  fuzz_one "$t" &
  running+=("$t")
  pids+=("$!")
done
while [ ${#running[@]} -gt 0 ]; do finish_oldest; done
for t in "${targets[@]}"; do
  echo "fuzz: $t"
  grep -E '^stat::(number_of_executed_units|new_units_added)|^#[0-9]+.*DONE' "build-sanitize/fuzz_$t.log" || true
done
for t in "${failed[@]}"; do
  tail -n 60 "build-sanitize/fuzz_$t.log"
  echo "fuzz: $t found a problem: see build-sanitize/findings/$t/"
done
[ ${#failed[@]} -eq 0 ]
