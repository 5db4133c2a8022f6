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

# Local ports of TCP sockets in hexadecimal, one a line.
local_ports() { awk 'FNR > 1 { sub(/.*:/, "", $2); print $2 }' /proc/net/tcp /proc/net/tcp6 2>/dev/null; }

# Whether process $1 holds a socket listening on TCP port $2: a connection
# alone could reach another program's server on the port.
listens_on() {
  local hex inode fd
  hex="$(printf '%04X' "$2")"
  for inode in $(awk -v p="$hex" 'FNR > 1 && $4 == "0A" { n = $2; sub(/.*:/, "", n); if (n == p) print $10 }' /proc/net/tcp /proc/net/tcp6 2>/dev/null); do
    for fd in "/proc/$1/fd/"*; do
      [ "$(readlink "$fd" 2>/dev/null)" = "socket:[$inode]" ] && return 0
    done
  done
  return 1
}

# A server that will not listen may sit in its notice: it gets three seconds
# to end, then is killed.
stop_server() {
  kill "$1" 2>/dev/null || true
  for _ in $(seq 30); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# The port comes from below the range the kernel hands out itself: a test
# server's reserved port or a connection's own end there is bound without
# showing as listening, and a server started on it never listens. The server
# gets a bounded time to listen, and another port if it does not; the client
# starts only against a server that listens.
low="$(cut -f1 /proc/sys/net/ipv4/ip_local_port_range 2>/dev/null || echo 32768)"
[ "$low" -gt 11000 ] || low=32768
server=""
port=""
up_by=$((SECONDS + 75))
for attempt in 1 2 3; do
  used="$(local_ports)"
  port=""
  for _ in $(seq 200); do
    candidate=$((10000 + RANDOM % (low - 10000)))
    if ! grep -qx "$(printf '%04X' "$candidate")" <<<"$used"; then
      port=$candidate
      break
    fi
  done
  [ -n "$port" ] || { echo "no free port"; exit 1; }
  rm -rf "$work/demo"
  "$src/scripts/demo-prepare.sh" "$work/demo" "$port" >/dev/null
  (cd "$work/demo/server" && exec env -u DISPLAY QT_QPA_PLATFORM=offscreen "$bin/Tesselsvr") >"$work/server.log" 2>&1 &
  server=$!
  pids+=("$server")
  attempt_by=$((SECONDS + 25))
  while [ "$SECONDS" -lt "$attempt_by" ] && [ "$SECONDS" -lt "$up_by" ] && kill -0 "$server" 2>/dev/null; do
    listens_on "$server" "$port" && break 2
    sleep 0.2
  done
  echo "the server did not listen on port $port (attempt $attempt)"
  stop_server "$server"
  server=""
  [ "$SECONDS" -lt "$up_by" ] || break
done
if [ -z "$server" ]; then
  echo "--- server log"; tail -10 "$work/server.log"
  exit 1
fi

report="$work/report.txt"
set +e
(cd "$work/demo/client" && exec timeout 190 env QT_QPA_PLATFORM=xcb TESSEL_DESKTOP_PROBE="$report" \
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
