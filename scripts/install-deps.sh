#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test ZAPRA.
# Idempotent: asks apt-get only for what is missing, does nothing otherwise.
set -euo pipefail

PACKAGES=(
  build-essential clang cmake ninja-build ccache pkg-config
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
  locales
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# The German locale: the workbook tests write in a German session, whose C
# library writes numbers with a decimal comma.
german_locale() {
  if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
    echo "Making the locale de_DE.UTF-8"
    $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8
  fi
}

if [ ${#missing[@]} -eq 0 ]; then
  german_locale
  exit 0
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# RUNLEVEL=1: firebird3.0-server (whose /usr/sbin/firebird the tests run on a
# private root of their own) is installed without starting its service.
$SUDO env RUNLEVEL=1 DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
german_locale
