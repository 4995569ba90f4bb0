#!/usr/bin/env bash
# Crashes every job on the power-loss file system: by default every syncing step and a seeded
# sample of 200 others per job, with --all at every step. Builds what it needs into build-test/.
# Usage: tools/powerloss.sh [--all] [JOB...]   (tests/powerloss/harness.py --list names the jobs)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${ORVANE_BUILD_DIR:-$here/build-test}"
cmake --build "$build" --parallel 4 --target orvane powerloss_settings_save >&2
exec /usr/bin/python3 "$here/tests/powerloss/harness.py" --orvane "$build/orvane" \
    --settings-driver "$build/tests/powerloss/powerloss_settings_save" "$@"
