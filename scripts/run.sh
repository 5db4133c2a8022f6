#!/usr/bin/env bash
# Installs what is missing, builds, prepares a demo working folder and starts
# the server and the client pointed at it. Safe to run again: an existing demo
# folder and its operator password are kept.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
"$root/scripts/build.sh"
bin="$root/build/bin"
demo="${TESSEL_DEMO_DIR:-$root/demo}"
port="${TESSEL_DEMO_PORT:-6801}"
"$root/scripts/demo-prepare.sh" "$demo" "$port"
server_dir="$demo/server"
client_dir="$demo/client"

listening() { (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; }

pids=()
if [ -x "$bin/Tesselsvr" ]; then
  if listening; then
    echo "A server already listens on port $port; using it."
  else
    (cd "$server_dir" && exec "$bin/Tesselsvr") &
    pids+=($!)
    # The server starts its service a moment after its window opens.
    for _ in $(seq 1 50); do
      listening && break
      sleep 0.2
    done
  fi
fi
if [ -x "$bin/Dovekey" ]; then
  (cd "$client_dir" && exec "$bin/Dovekey" "$client_dir/ZuvUdo.cfg") &
  pids+=($!)
fi
if [ ${#pids[@]} -eq 0 ]; then
  echo "Built; no program to start yet."
  exit 0
fi
wait "${pids[@]}"
