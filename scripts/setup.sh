#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Quorvel needs.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6dbus6 libqt6network6 libqt6opengl6-dev
  libgl-dev libxcb1-dev libxcb-shape0-dev libxcb-keysyms1-dev libxcb-xfixes0-dev libx11-xcb-dev
  libpulse-dev libudev-dev libical-dev qt6-positioning-dev
  # run
  fonts-inter fonts-material-design-icons-iconfont
  perl libnet-dbus-perl libjson-pp-perl dbus dbus-x11 procps
  qt6-qpa-plugins libqt6svg6 libqt6positioning6-plugins libio-socket-ssl-perl
  # tests
  xvfb xauth xdotool x11-utils x11-xserver-utils trayer xcompmgr imagemagick xclip valgrind desktop-file-utils
  pulseaudio pulseaudio-utils python3-dbus python3-gi
  # Wayland tests (tests/e2e/wayland_lib.sh): headless sway and KWin with XWayland, their input tool,
  # a native client, screenshots; KWin adds about 70 s to a fresh install
  sway xwayland kwin-wayland wev wtype grim libwayland-dev libwayland-bin plasma-wayland-protocols
  # the program as a native Wayland client (QT_QPA_PLATFORM=wayland), for the shortcut test
  qt6-wayland
  # sanitizer build and fuzz targets (scripts/check-sanitizers.sh, scripts/fuzz-smoke.sh)
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
