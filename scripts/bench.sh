#!/usr/bin/env bash
# Builds and runs every benchmark (build/bench/bench_*); each prints its ratios.
# Each runs offscreen and then on a desktop of its own (Xvfb with openbox, Qt
# on xcb), where a window's scrolling, painting and pointer queries go to a
# real X server as an operator's do; offscreen they cost nothing.
# TESSEL_BENCH_PLATFORMS=offscreen (or desktop) runs one of them.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh"
export TESSEL_BIN_DIR="$root/build/bin"
platforms="${TESSEL_BENCH_PLATFORMS:-offscreen desktop}"
for b in "$root"/build/bench/bench_*; do
  [ -x "$b" ] || continue
  for platform in $platforms; do
    echo "== $(basename "$b") ($platform)"
    if [ "$platform" = desktop ]; then
      bash "$root/shared/testsupport/on_desktop.sh" "$b" "$@"
    else
      QT_QPA_PLATFORM=offscreen "$b" "$@"
    fi
  done
done
