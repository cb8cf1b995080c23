#!/usr/bin/env bash
# Installs the Debian packages that are missing, through apt-get.
#
#   scripts/ensure-deps.sh          what building and running the programs needs (run.sh)
#   scripts/ensure-deps.sh --tests  that, plus what the tests and benchmarks need (test.sh)
#
# Safe to run again: it does nothing when all are present. As root it calls apt-get directly,
# otherwise through sudo; with neither it prints the command to run and fails.
set -euo pipefail

# Building and running Qtx and Snapcrate (QtKeychain, and libsecret which it loads, keep the
# passwords in the desktop's secret store; libqrencode draws the QR code of the net's page).
RUN_PACKAGES=(
    cmake ninja-build g++ lld pkg-config
    qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-multimedia-dev libgl-dev libx11-dev
    zlib1g-dev libisal-dev libcurl4-openssl-dev libmosquitto-dev
    libqt6sql6-sqlite libsqlite3-dev qt6-charts-dev
    fonts-dejavu-core fonts-liberation
    qtkeychain-qt6-dev libsecret-1-0
    libqrencode-dev
)
# Only the tests and benchmarks: the test libraries, the loopback servers (web, FTP, and the MQTT
# brokers: Mosquitto with its command-line publisher, and RabbitMQ with its MQTT plugin), the outside oracles
# (unzip and openssl check the self-extractor, bsdtar and 7z race it in its benchmark; zip makes
# foreign archives; poppler-utils reads back the printouts written as PDF; unrtf reads back the rich text), a virtual X display, xdotool to
# drive the real program, a window manager (openbox) to drive it as on a desktop, ImageMagick's import to take screenshots of it, a D-Bus session bus and the accessibility bus
# (AT-SPI) to read it as a screen reader does; GNOME Keyring and its secret-tool, the desktop's
# secret store the passwords are kept in and read back from; the format check; the cross compiler and zlib that
# build Snapcrate.exe, and Wine that runs it; the sqlite3 program the history's export is measured
# against; the URW base fonts (which Ghostscript brings to most desktops: Courier is then Nimbus
# Mono PS) and the whole DejaVu family, so the tests run where fonts differ from the minimum;
# libfaketime, which sets the clocks of the positions that share a net apart; Chromium, its
# chromedriver and Selenium for Python show the net's page in a real browser, and zbarimg reads
# back the page's QR code.
TEST_PACKAGES=(
    libgtest-dev libgmock-dev libbenchmark-dev
    python3 python3-pyftpdlib
    mosquitto mosquitto-clients rabbitmq-server
    zip unzip openssl libarchive-tools p7zip-full
    poppler-utils unrtf
    xvfb xdotool imagemagick openbox
    dbus-daemon at-spi2-core gnome-keyring libsecret-tools
    g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64
    clang-format
    sqlite3
    fonts-urw-base35 fonts-dejavu
    libfaketime
    chromium chromium-driver python3-selenium zbar-tools
)

wanted=("${RUN_PACKAGES[@]}")
case "${1:-}" in
    "") ;;
    --tests) wanted+=("${TEST_PACKAGES[@]}") ;;
    *) echo "usage: $0 [--tests]" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
# npm installs the tests' ADIF reader. A machine may have Node.js with its own npm from another
# source (whose package conflicts with Debian's npm): any npm will do, Debian's only when there is none.
if [ "${1:-}" = "--tests" ] && ! command -v npm >/dev/null 2>&1; then
    missing+=(npm)
fi
((${#missing[@]})) || exit 0

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    echo "error: these packages are missing and installing them needs root, but this is not root and sudo" >&2
    echo "is not installed. As root, run:" >&2
    echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
fi
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
