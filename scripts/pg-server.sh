#!/usr/bin/env bash
# A throw-away PostgreSQL server for the tests, living in one folder.
#
#   scripts/pg-server.sh start DIR   makes a cluster in DIR/data, starts it on a Unix socket in DIR
#                                    (no TCP), waits until it takes connections, prints its URI
#   scripts/pg-server.sh stop DIR    stops it; nothing to do when it is not running
#
# The server runs as an unprivileged user: as root, the system user QUEL_PG_OS_USER (default
# "postgres", which Debian's postgresql package makes; "nobody" when that is missing), otherwise
# as yourself. Connections on the socket are trusted; the superuser role is "quel". Durability is
# off (fsync, full page writes): the data is thrown away after the run.
set -euo pipefail

usage() {
  echo "usage: $0 start|stop DIR" >&2
  exit 2
}
[ $# -eq 2 ] || usage
action=$1
dir=$2

bin=${QUEL_PG_BIN:-}
if [ -z "$bin" ]; then
  if command -v pg_config >/dev/null && [ -x "$(pg_config --bindir)/initdb" ]; then
    bin=$(pg_config --bindir)
  else
    bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  fi
fi
[ -x "$bin/postgres" ] || { echo "$0: no PostgreSQL server found (scripts/setup.sh installs it)" >&2; exit 1; }

port=${QUEL_PG_PORT:-5432}
role=quel

# Runs a server program as the server's user.
as_server=()
if [ "$(id -u)" -eq 0 ]; then
  os_user=${QUEL_PG_OS_USER:-postgres}
  id -u "$os_user" >/dev/null 2>&1 || os_user=nobody
  as_server=(runuser -u "$os_user" --)
fi

case "$action" in
start)
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  if [ -f "$dir/data/postmaster.pid" ]; then
    echo "$0: a server already runs in $dir" >&2
    exit 1
  fi
  [ ${#as_server[@]} -eq 0 ] || chown "$os_user" "$dir"
  chmod 700 "$dir"
  "${as_server[@]}" test -w "$dir" || { echo "$0: $dir is out of reach of user ${os_user:-$USER}" >&2; exit 1; }
  "${as_server[@]}" "$bin/initdb" -D "$dir/data" -U "$role" --auth=trust -E UTF8 --locale=C.UTF-8 \
    --no-sync >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
  # Only the socket in this folder; small and fast, nothing kept safe for after a crash.
  "${as_server[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 start -o \
    "-k '$dir' -p $port -c listen_addresses='' -c fsync=off -c synchronous_commit=off \
     -c full_page_writes=off -c shared_buffers=32MB -c max_connections=100" >/dev/null ||
    { cat "$dir/server.log" >&2; exit 1; }
  for _ in $(seq 1 60); do
    "$bin/pg_isready" -q -h "$dir" -p "$port" && break
    sleep 0.5
  done
  "$bin/pg_isready" -q -h "$dir" -p "$port" || { echo "$0: the server does not answer" >&2; cat "$dir/server.log" >&2; exit 1; }
  echo "postgresql://$role@/postgres?host=$dir&port=$port"
  ;;
stop)
  [ -d "$dir/data" ] && [ -f "$dir/data/postmaster.pid" ] || exit 0
  # pg_ctl signals only the postmaster named in this cluster's own pid file.
  "${as_server[@]}" "$bin/pg_ctl" -D "$dir/data" -m fast -w -t 60 stop >/dev/null ||
    "${as_server[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null
  ;;
*)
  usage
  ;;
esac
