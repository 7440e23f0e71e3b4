#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")"
source ./scripts-common.sh
# The data-layer tests also run against a PostgreSQL server: ctest starts a throwaway one
# (tools/pg-test-cluster.sh) before them and stops it after them. The sqlite3 shell is the other
# program that reads, writes and backs up kelo.db while the program holds it open. The import
# tests write their workbooks with a real spreadsheet writer, python3-openpyxl. The receipt's
# barcode is read back from the printed image by a real scanner's decoder, zbarimg (zbar-tools).
tavo_install_missing postgresql sqlite3 python3-openpyxl zbar-tools
tavo_build build-test ON OFF
export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL=C.UTF-8
# Also when ctest itself is interrupted.
trap 'tools/pg-test-cluster.sh stop build-test/pg-test-server' EXIT
(cd build-test && ctest --output-on-failure --timeout 300 -j "$(nproc)")
