#!/usr/bin/env bash
# Installs what the build, the tests and the programs need on Debian 12.
# Idempotent: packages already present are not touched.
set -euo pipefail

packages=(
  cmake g++ ninja-build
  qt6-base-dev qt6-serialport-dev qt6-multimedia-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  xvfb xauth socat poppler-utils fonts-wqy-microhei
  qt6-translations-l10n openbox x11-utils libxcb1-dev
  dbus-daemon dbus-bin fcitx5 fcitx5-chinese-addons fcitx5-frontend-qt6 xdotool
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
