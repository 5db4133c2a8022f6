#!/usr/bin/env bash
# Runs a test program on a desktop: its own X server (Xvfb) with a window
# manager (openbox), so windows are mapped, activated and focused as an
# operator's are. usage: on_desktop.sh <program> [arguments...]
set -euo pipefail
for tool in Xvfb openbox; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/deps.sh installs it)"; exit 1; }
done
logs="$(mktemp -d)"
xvfb=""
wm=""
# The X server and the window manager go with this script, however it ends.
stop_desktop() {
  for p in $wm $xvfb; do
    kill "$p" 2>/dev/null || true
    wait "$p" 2>/dev/null || true
  done
  rm -rf "$logs"
}
trap stop_desktop EXIT

# The first display whose server comes up: another test may take the same
# number at the same moment, and then the next one is tried.
display=""
for n in $(seq 90 400); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$logs/xvfb.log" 2>&1 &
  xvfb=$!
  for _ in $(seq 50); do
    kill -0 "$xvfb" 2>/dev/null || break
    [ -e "/tmp/.X11-unix/X$n" ] && break
    sleep 0.1
  done
  if kill -0 "$xvfb" 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ]; then
    display=":$n"
    break
  fi
  wait "$xvfb" 2>/dev/null || true
  xvfb=""
done
[ -n "$display" ] || { echo "no free X display"; exit 1; }
export DISPLAY="$display" QT_QPA_PLATFORM=xcb TESSEL_ON_DESKTOP=1
openbox --sm-disable >"$logs/openbox.log" 2>&1 &
wm=$!
# The window manager owns the screen once it has set its supporting window
# (without xprop, a second is given).
if command -v xprop >/dev/null; then
  for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
else
  sleep 1
fi
"$@"
