#!/usr/bin/env bash
# Runs a test program on a desktop: its own X server (Xvfb) with a window
# manager (openbox), so windows are mapped, activated and focused as an
# operator's are. usage: on_desktop.sh <program> [arguments...]
set -euo pipefail
for tool in Xvfb openbox xprop; do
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

# The X server picks a free display number itself and writes it to the pipe
# once it listens: tests started together never race for one number.
mkfifo "$logs/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$logs/display" >"$logs/xvfb.log" 2>&1 &
xvfb=$!
n=""
if ! read -r -t 30 n <"$logs/display" || [ -z "$n" ]; then
  echo "Xvfb did not come up:"; cat "$logs/xvfb.log"; exit 1
fi
export DISPLAY=":$n" QT_QPA_PLATFORM=xcb TESSEL_ON_DESKTOP=1
openbox --sm-disable >"$logs/openbox.log" 2>&1 &
wm=$!
# The window manager owns the screen once it has set its supporting window;
# a test without it would see no title bars, stacking or focus rules.
wm_ready=""
for _ in $(seq 300); do
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    wm_ready=1
    break
  fi
  kill -0 "$wm" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$wm_ready" ]; then
  echo "openbox did not take the screen $DISPLAY within 30 s:"; cat "$logs/openbox.log"; exit 1
fi
"$@"
