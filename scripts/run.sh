#!/usr/bin/env bash
# Installs what is missing, builds, and starts the programs that exist.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
"$root/scripts/build.sh"
bin="$root/build/bin"
started=0
if [ -x "$bin/Tesselsvr" ]; then
  mkdir -p "$root/demo"
  (cd "$root/demo" && exec "$bin/Tesselsvr") &
  started=1
fi
if [ -x "$bin/Dovekey" ]; then
  "$bin/Dovekey" &
  started=1
fi
if [ "$started" -eq 0 ]; then
  echo "Built; no program to start yet."
  exit 0
fi
wait
