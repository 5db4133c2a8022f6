#!/usr/bin/env bash
# Runs a test program with a real Chinese input method: fcitx5 with its
# pinyin engine in a D-Bus session of its own, Qt talking to it through the
# fcitx5 platform input context. Meant inside on_desktop.sh (it needs the X
# server). Ctrl+Space switches between the keyboard and pinyin, as fcitx5's
# default. usage: with_input_method.sh <program> [arguments...]
set -euo pipefail
for tool in dbus-run-session fcitx5 xdotool; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/deps.sh installs it)"; exit 1; }
done
if [ -z "${TESSEL_IN_IM_SESSION:-}" ]; then
  export TESSEL_IN_IM_SESSION=1
  exec dbus-run-session -- bash "$0" "$@"
fi
home="$(mktemp -d)"
fcitx=""
stop_im() {
  if [ -n "$fcitx" ]; then
    kill "$fcitx" 2>/dev/null || true
    wait "$fcitx" 2>/dev/null || true
  fi
  rm -rf "$home"
}
trap stop_im EXIT
# A profile of its own: the keyboard first, pinyin as the input method the
# trigger key turns on; nothing of the user's configuration is read.
mkdir -p "$home/config/fcitx5"
cat >"$home/config/fcitx5/profile" <<'PROFILE'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=pinyin

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=pinyin
Layout=

[GroupOrder]
0=Default
PROFILE
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache"
fcitx5 --disable=wayland,waylandim,notificationitem,kimpanel,clipboard,emoji,spell >"$home/fcitx5.log" 2>&1 &
fcitx=$!
# The input method serves once it owns its name on the session bus.
ready=""
for _ in $(seq 150); do
  if dbus-send --session --dest=org.freedesktop.DBus --print-reply /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.fcitx.Fcitx5 2>/dev/null | grep -q 'boolean true'; then
    ready=1
    break
  fi
  kill -0 "$fcitx" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$ready" ]; then
  echo "fcitx5 did not come up within 15 s:"; cat "$home/fcitx5.log"; exit 1
fi
export QT_IM_MODULE=fcitx XMODIFIERS=@im=fcitx TESSEL_INPUT_METHOD=fcitx5
"$@"
