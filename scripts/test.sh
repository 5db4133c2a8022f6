#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless.
# Exits non-zero when any step or any test fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
"$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
cd "$root/build"
# A test that fails is run once more: a few socket tests against the real
# server have failed once under full parallel load; one that fails twice fails.
ctest --output-on-failure -j "$(nproc)" --timeout 300 --repeat until-pass:2 "$@"
