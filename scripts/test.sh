#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless.
# Exits non-zero when any step or any test fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
"$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
cd "$root/build"
ctest --output-on-failure -j "$(nproc)" --timeout 300 "$@"
