#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs each for a bounded number of inputs from
# its seed corpus in fuzz/corpus/<target>/. A crash or a broken property stops the run; the input
# that caused it is kept in build-fuzz/artifacts/.
#   ./test-fuzz.sh [inputs per target, default 20000] [seed, default 1; 0 lets libFuzzer pick one]
# A count and a fixed seed make a run repeatable: the same inputs in the same order whatever the
# machine's speed, so a check that passed passes again (a time limit made CI find, or not find,
# a fault by luck). Long runs by hand with seed 0 and more inputs explore further.
set -euo pipefail
cd "$(dirname "$0")"
source ./scripts-common.sh
tavo_install_missing clang libclang-rt-14-dev
runs="${1:-20000}"
seed="${2:-1}"
targets=()
for source in fuzz/fuzz_*.cpp; do targets+=("$(basename "$source" .cpp)"); done
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DTAVO_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]}"
tavo_sanitizer_options
mkdir -p build-fuzz/artifacts
# One target's run; its output goes to build-fuzz/<target>.log. Each run is single-threaded, so
# the targets run side by side, one per core; a target's inputs are the same whatever runs
# beside it.
fuzz_one() {
  local target="$1" runs="$2" seed="$3"
  # New inputs go into a scratch corpus; the seeds in the repository stay as they are.
  local scratch="build-fuzz/corpus/$target"
  # A scratch corpus left by an earlier run would change what this one tries.
  rm -rf "$scratch"
  mkdir -p "$scratch"
  "build-fuzz/$target" "$scratch" "fuzz/corpus/$target" -runs="$runs" -seed="$seed" -max_total_time=900 \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="build-fuzz/artifacts/$target-" >"build-fuzz/$target.log" 2>&1
}
export -f fuzz_one
status=0
printf '%s\n' "${targets[@]}" | xargs -P "$(nproc)" -I{} bash -c 'fuzz_one "$@"' _ {} "$runs" "$seed" \
  || status=$?
for target in "${targets[@]}"; do
  echo "Fuzzing $target with $runs inputs"
  tail -n 30 "build-fuzz/$target.log"
done
exit "$status"
