#!/usr/bin/env bash
# Builds and runs every benchmark (build/bench/bench_*); each prints its ratios.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen TESSEL_BIN_DIR="$root/build/bin"
for b in "$root"/build/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" "$@"
done
