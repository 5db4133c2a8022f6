#!/usr/bin/env bash
# The programs on a real desktop: an X server (Xvfb) with a window manager
# (openbox), the real server on a demo folder and the real client, driven
# from inside by its desktop probe (TESSEL_DESKTOP_PROBE). Every window the
# main window's menus and toolbar open must be mapped with its title bar on
# the screen, the program must live through all of them, a notice raised as
# a menu closes must stay up, and Qt's standard buttons must read Chinese.
# usage: desktop_test.sh <bin dir> <source dir>
set -euo pipefail
bin="$1"
src="$2"
# A desktop of its own: on_desktop.sh starts Xvfb and openbox and runs this
# script again inside them.
if [ -z "${TESSEL_ON_DESKTOP:-}" ]; then
  exec bash "$src/shared/testsupport/on_desktop.sh" bash "$0" "$@"
fi

work="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# A port nothing listens on.
port=""
for _ in $(seq 200); do
  candidate=$((20000 + RANDOM % 40000))
  if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then
    port=$candidate
    break
  fi
done
[ -n "$port" ] || { echo "no free port"; exit 1; }
"$src/scripts/demo-prepare.sh" "$work/demo" "$port" >/dev/null
(cd "$work/demo/server" && exec env -u DISPLAY QT_QPA_PLATFORM=offscreen "$bin/Tesselsvr") >"$work/server.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.1
done

report="$work/report.txt"
set +e
(cd "$work/demo/client" && exec timeout 240 env QT_QPA_PLATFORM=xcb TESSEL_DESKTOP_PROBE="$report" \
  TESSEL_DESKTOP_PROBE_USER=ADMIN TESSEL_DESKTOP_PROBE_PASSWORD_FILE="$work/demo/admin-password.txt" \
  "$bin/Dovekey" "$work/demo/client/ZuvUdo.cfg") >"$work/client.log" 2>&1
status=$?
set -e
cat "$report" 2>/dev/null || true
fail=0
[ "$status" -eq 0 ] || { echo "Dovekey ended with $status"; fail=1; }
grep -q '^done$' "$report" 2>/dev/null || { echo "the probe did not finish"; fail=1; }
grep -q '^FAIL' "$report" 2>/dev/null && fail=1
grep -q '^ok notice after a menu still shown' "$report" 2>/dev/null || fail=1
grep -q '^standard 确定 取消 是(&Y) 否(&N)$\|^standard 确定 取消 是 否$' "$report" 2>/dev/null \
  || { echo "standard buttons not in Chinese"; fail=1; }
[ "$(grep -c ' mapped at ' "$report" 2>/dev/null)" -ge 10 ] || { echo "too few windows seen"; fail=1; }
if [ "$fail" -ne 0 ]; then
  echo "--- client log"; tail -40 "$work/client.log"
  echo "--- server log"; tail -10 "$work/server.log"
fi
exit "$fail"
