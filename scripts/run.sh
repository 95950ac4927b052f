#!/usr/bin/env bash
# Builds the program and starts it on its data file, making a demo data file first when there is none.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release
data_file="${QUEL_DATA_FILE:-$PWD/build-release/QuelData.mdb}"
if [ ! -e "$data_file" ]; then
  build-release/quel --new-data-file "$data_file" --demo
fi
exec build-release/quel --data "$data_file" "$@"
