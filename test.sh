#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")"
source ./scripts-common.sh
tavo_install_missing
tavo_build build-test ON
export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL=C.UTF-8
cd build-test
ctest --output-on-failure --timeout 300 -j "$(nproc)"
