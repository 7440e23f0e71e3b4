#!/usr/bin/env bash
# Makes the Debian package from build-test/ (./test.sh builds it), installs it with apt-get,
# starts the installed program offscreen as a user with an empty home and checks that it reaches
# the login with its database in that user's data folder, then removes the package again.
set -euo pipefail
cd "$(dirname "$0")"
source ./scripts-common.sh
tavo_install_missing sqlite3
./package.sh build-test >/dev/null
package="$PWD/$(ls build-test/tavo_*_amd64.deb | head -n 1)"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "$package" >/dev/null
home="$(mktemp -d)"
cleanup() {
  [ -n "${program:-}" ] && kill "$program" 2>/dev/null || true
  rm -rf "$home"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get remove -y -qq tavo >/dev/null
}
trap cleanup EXIT

for installed in /usr/bin/tavo /usr/bin/tavo_yedek /usr/bin/tavo_tasi /usr/share/applications/tavo.desktop \
                 /usr/share/icons/hicolor/256x256/apps/tavo.png /usr/share/tavo/tavo-kiosk.desktop; do
  [ -e "$installed" ] || { echo "the package did not install $installed"; exit 1; }
done
# The login's preparation opens the database: its tables in the user's folder show the login.
database="$home/.local/share/tavo/kelo.db"
HOME="$home" QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL=C.UTF-8 /usr/bin/tavo >"$home/output.txt" 2>&1 &
program=$!
for _ in $(seq 1 60); do
  [ -s "$database" ] && [ "$(sqlite3 "$database" "SELECT count(*) FROM sqlite_master WHERE name IN ('urunler','satislar','kullanici')" 2>/dev/null)" = 3 ] && break
  sleep 0.5
done
if [ ! -s "$database" ] || ! kill -0 "$program" 2>/dev/null; then
  echo "the installed program did not reach the login with $database:"; cat "$home/output.txt"; exit 1
fi
[ ! -e /usr/bin/kelo.db ] || { echo "the installed program wrote its database into /usr/bin"; exit 1; }
echo "installed $(basename "$package"): the program reached the login with $database"
