#!/usr/bin/env bash
# Builds the library, tests and tools with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-sanitize/ and runs every test under them: any report (memory fault, leak, undefined
# behaviour) fails its test.
set -euo pipefail
cd "$(dirname "$0")"
source ./scripts-common.sh
tavo_install_missing
cmake -S . -B build-sanitize -G Ninja -DTAVO_WERROR=ON -DTAVO_SANITIZE=ON -DTAVO_BENCHMARKS=OFF >/dev/null
cmake --build build-sanitize -j "$(nproc)"
tavo_sanitizer_options
export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL=C.UTF-8
cd build-sanitize
ctest --output-on-failure -j "$(nproc)"
