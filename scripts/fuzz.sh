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

if [ ! -f build-sanitize/build.ninja ]; then
  cmake --preset sanitize >/dev/null
fi
cmake --build --preset fuzz -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

for t in "${targets[@]}"; do
  mkdir -p "build-sanitize/corpus/$t" "build-sanitize/findings/$t"
  echo "fuzz: $t for $seconds s"
  "build-sanitize/tests/fuzz/fuzz_$t" "build-sanitize/corpus/$t" "tests/fuzz/corpus/$t" \
    -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="build-sanitize/findings/$t/" 2>"build-sanitize/fuzz_$t.log" ||
    { tail -n 60 "build-sanitize/fuzz_$t.log"; echo "fuzz: $t found a problem: see build-sanitize/findings/$t/"; exit 1; }
  grep -E '^stat::(number_of_executed_units|new_units_added)|^#[0-9]+.*DONE' "build-sanitize/fuzz_$t.log" || true
done
