#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the tests: Unix socket only, trust for the role "tavo".
#   pg-test-cluster.sh start <state file> [durable]
#                                           creates a cluster in a new temporary folder, starts it
#                                           and writes the connection string into <state file>;
#                                           without "durable" it skips fsync (tests only)
#   pg-test-cluster.sh stop <state file>    stops that cluster and removes its folder
# The server refuses to run as root: as root the cluster belongs to the "postgres" user.
set -euo pipefail
action="$1" state="$2" durability="${3:-}"

bindir() {
  local found
  found="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
  [ -n "$found" ] || { echo "PostgreSQL server programs not found (package postgresql)" >&2; exit 1; }
  echo "$found"
}

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

case "$action" in
start)
  bin="$(bindir)"
  folder="$(mktemp -d /tmp/tavo-pg.XXXXXX)"
  [ "$(id -u)" -eq 0 ] && chown postgres: "$folder"
  port=$(( 20000 + RANDOM % 20000 ))
  sync="-c fsync=off"
  [ "$durability" = durable ] && sync=""
  as_owner "$bin/initdb" -D "$folder/data" -A trust -U tavo -E UTF8 --locale=C.UTF-8 >"$folder/initdb.log"
  as_owner "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w \
    -o "-k $folder -c listen_addresses='' -p $port -c max_connections=200 $sync" start >/dev/null
  echo "host=$folder port=$port user=tavo dbname=postgres" >"$state"
  echo "PostgreSQL test server on $folder, port $port"
  ;;
stop)
  [ -f "$state" ] || exit 0
  folder="$(sed -n 's/^host=\([^ ]*\) .*/\1/p' "$state")"
  if [ -d "$folder/data" ]; then
    as_owner "$(bindir)/pg_ctl" -D "$folder/data" -m fast -w stop >/dev/null || true
    rm -rf "$folder"
  fi
  rm -f "$state"
  ;;
*)
  echo "usage: $0 start|stop <state file>" >&2; exit 2 ;;
esac
