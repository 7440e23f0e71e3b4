# Shared by run.sh and test.sh: installs the Debian packages that are missing and builds.
# run.sh builds in build/ and test.sh in build-test/ (warnings as errors), so switching between
# the two rebuilds nothing.
TAVO_PACKAGES=(cmake g++ ninja-build pkg-config qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql
               libsodium-dev libsqlite3-dev libpq-dev libminizip-dev qt6-serialport-dev libgl-dev
               libzint-dev
               fonts-dejavu-core fonts-liberation2 qt6-translations-l10n)

tavo_install_missing() {
  local missing=()
  for package in "${TAVO_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# tavo_build FOLDER WERROR DEBUG_INFO [build arguments]. The test build leaves out debug
# information: it made every compile a third slower, and no test reads it.
tavo_build() {
  local folder="$1" werror="$2" debug_info="$3"; shift 3
  cmake -S . -B "$folder" -G Ninja -DTAVO_WERROR="$werror" -DTAVO_DEBUG_INFO="$debug_info" >/dev/null
  cmake --build "$folder" -j "$(nproc)" "$@"
}

# What the sanitizer builds report: every fault stops the program with a stack; leaks that are
# the system libraries' own (fonts, graphics) are listed in tools/lsan-suppressions.txt.
tavo_sanitizer_options() {
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  export LSAN_OPTIONS="suppressions=$PWD/tools/lsan-suppressions.txt:print_suppressions=0"
}
