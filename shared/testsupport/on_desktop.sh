#!/usr/bin/env bash
# Runs one test program on a desktop instead of offscreen: an X server of its
# own (Xvfb on a free display) with a window manager (openbox), Qt on xcb.
# usage: on_desktop.sh <test program> [arguments...]
set -euo pipefail
for tool in xvfb-run openbox; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/deps.sh installs it)"; exit 1; }
done
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash -c '
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  sleep 1
  rc=0
  QT_QPA_PLATFORM=xcb "$@" || rc=$?
  kill "$wm" 2>/dev/null || true
  wait "$wm" 2>/dev/null || true
  exit "$rc"' on_desktop "$@"
