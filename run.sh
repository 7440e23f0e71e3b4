#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program on its SQLite database beside build/tavo.
set -euo pipefail
cd "$(dirname "$0")"
source ./scripts-common.sh
extra=()
headless=0
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then headless=1; extra+=(xvfb xauth); fi
tavo_install_missing "${extra[@]}"
tavo_build build OFF ON --target tavo tavo_yedek
if [ "$headless" = 1 ]; then
  echo "No display found: starting the program on a virtual X display."
  exec xvfb-run -a -s "-screen 0 1920x1080x24" build/tavo
fi
exec build/tavo
