#!/usr/bin/env bash
# Installs what is missing, builds a release build into build/ and runs build/orvane with the
# arguments, in the caller's working directory.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/tools/install_deps.sh"
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=Release -DORVANE_BUILD_TESTS=OFF >/dev/null
cmake --build "$here/build" --parallel "$(nproc)" >/dev/null
exec "$here/build/orvane" "$@"
