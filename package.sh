#!/usr/bin/env bash
# Makes the Debian package tavo_<version>_amd64.deb in the build folder (build/ unless named):
# builds the programs it holds with that folder's settings, then runs CPack.
set -euo pipefail
cd "$(dirname "$0")"
source ./scripts-common.sh
folder="${1:-build}"
# dpkg-shlibdeps (dpkg-dev) and file find the libraries the programs need.
tavo_install_missing dpkg-dev file
[ -f "$folder/CMakeCache.txt" ] || cmake -S . -B "$folder" -G Ninja >/dev/null
cmake --build "$folder" -j "$(nproc)" --target tavo tavo_yedek tavo_tasi tavo_icon_png
cmake --build "$folder" --target package
ls "$folder"/tavo_*.deb
