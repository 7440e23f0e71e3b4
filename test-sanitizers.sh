#!/usr/bin/env bash
# Builds the library and tools with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-sanitize/ and runs every test against them: any report (memory fault, leak, undefined
# behaviour) fails its test.
set -euo pipefail
cd "$(dirname "$0")"
source ./scripts-common.sh
tavo_install_missing postgresql sqlite3 python3-openpyxl zbar-tools
# The tests themselves are the normal build's (./test.sh builds them; here a no-op after it),
# linked against the sanitized library and run beside the sanitized programs.
tavo_build build-test ON OFF
cmake -S . -B build-sanitize -G Ninja -DTAVO_WERROR=ON -DTAVO_SANITIZE=ON -DTAVO_BENCHMARKS=OFF \
      -DTAVO_TESTS_FROM="$PWD/build-test" >/dev/null
cmake --build build-sanitize -j "$(nproc)"
tavo_sanitizer_options
export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL=C.UTF-8
cd build-sanitize
ctest --output-on-failure -j "$(nproc)"
