#!/usr/bin/env bash
# Checks that the lines a change adds or touches follow .clang-format (untouched lines are left
# as they are): tools/check-format.sh [base], base defaulting to HEAD (the uncommitted change).
# Prints the layout clang-format wants and exits 1 when a touched line differs.
set -euo pipefail
cd "$(dirname "$0")/.."
base="${1:-HEAD}"
wanted="$(git clang-format --quiet --diff --extensions cpp,h "$base" -- src tests tools bench fuzz || true)"
if [ -n "$wanted" ] && [ "$wanted" != "no modified files to format" ]; then
  printf '%s\n' "$wanted"
  exit 1
fi
