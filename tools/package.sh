#!/usr/bin/env bash
# Builds the Debian package build-package/orvane_<version>_<arch>.deb from a Release build.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/tools/install_deps.sh" --packaging
cmake -S "$here" -B "$here/build-package" -DCMAKE_BUILD_TYPE=Release -DORVANE_BUILD_TESTS=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$here/build-package" --parallel "$(nproc)" >/dev/null
cd "$here/build-package"
cpack -G DEB >/dev/null
ls "$here"/build-package/orvane_*.deb
