#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test: first on data files, then again
# on a throw-away PostgreSQL server (label "server"; cases about the file itself skip there).
# Both runs decide the result.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset dev
cmake --build --preset dev

status=0
ctest --preset dev || status=1

pg_dir=$(mktemp -d "${TMPDIR:-/tmp}/quel-pg.XXXXXX")
chmod 755 "$pg_dir"
stop_server() {
  scripts/pg-server.sh stop "$pg_dir/server" || true
  rm -rf "$pg_dir"
}
trap stop_server EXIT
trap "exit 130" INT TERM
if uri=$(scripts/pg-server.sh start "$pg_dir/server"); then
  echo "Running the server tests on $uri"
  QUEL_TEST_BACKEND=server QUEL_TEST_PG=$uri ctest --preset dev -L server || status=1
  # The connection's and the copier's own server cases, each on a spare database it may empty.
  for test in tst_Server tst_DataCopy; do
    spare="${uri/\/postgres\?//spare_${test,,}?}"
    psql -q -d "$uri" -c "drop database if exists spare_${test,,}" -c "create database spare_${test,,}" &&
      QUEL_TEST_PG=$spare ctest --preset dev -R "^$test\$" || status=1
  done
else
  echo "The test server did not start" >&2
  status=1
fi
exit $status
