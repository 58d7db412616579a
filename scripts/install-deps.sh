#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test ZAPRA.
# Idempotent: asks apt-get only for what is missing, does nothing otherwise.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-ibase libqt6sql6-sqlite libsqlite3-dev
  firebird3.0-server-core firebird3.0-utils firebird-dev libfbclient2
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation2
  gnucobol3
  python3-numpy
  libxlsxwriter-dev libzip-dev libpugixml-dev libfreexl-dev mdbtools-dev mdbtools python3-openpyxl python3-xlwt
  poppler-utils
  firebird3.0-server python3
  python3-ezdxf libdxflib-dev
  mold
  dbus-daemon dbus-bin dbus python3-dbus libglib2.0-bin
  xdg-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# RUNLEVEL=1: firebird3.0-server (whose /usr/sbin/firebird the tests run on a
# private root of their own) is installed without starting its service.
$SUDO env RUNLEVEL=1 DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
