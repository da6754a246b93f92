#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz (clang's libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer) into build-fuzz/ (the "fuzz" preset of CMakePresets.json) and
# runs each for SECONDS (default 30), starting from its seeds in tests/fuzz/corpus/<target>/.
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]     e.g. bash scripts/fuzz.sh 600 scene
# Inputs that found new paths are kept in build-fuzz/corpus/<target>/; an input that crashed
# is written to build-fuzz/findings/<target>/ and fails the run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
seconds="${1:-30}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(script level_record scene template remote_document window_geometry)
bash scripts/install_packages.sh scripts/packages.txt scripts/packages-fuzz.txt

if [ ! -f build-fuzz/build.ninja ]; then
  cmake --preset fuzz >/dev/null
fi
cmake --build --preset fuzz -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

for t in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$t" "build-fuzz/findings/$t"
  echo "fuzz: $t for $seconds s"
  "build-fuzz/tests/fuzz/fuzz_$t" "build-fuzz/corpus/$t" "tests/fuzz/corpus/$t" \
    -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="build-fuzz/findings/$t/" 2>"build-fuzz/fuzz_$t.log" ||
    { tail -n 60 "build-fuzz/fuzz_$t.log"; echo "fuzz: $t found a problem: see build-fuzz/findings/$t/"; exit 1; }
  grep -E '^stat::(number_of_executed_units|new_units_added)|^#[0-9]+.*DONE' "build-fuzz/fuzz_$t.log" || true
done
