#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the demo need.
set -euo pipefail

packages=(
    # build
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-serialport-dev qt6-qpa-plugins libpugixml-dev
    # Qt's own texts in the program's languages, read at run time
    qt6-translations-l10n
    # the trend plot (the charts' development files need OpenGL's)
    qt6-charts-dev libqt6opengl6-dev
    # tests, fuzzing and benchmarks
    libgtest-dev libgmock-dev googletest libbenchmark-dev clang libclang-rt-14-dev clang-tidy
    # peers and tools for the tests and the demo
    python3 socat python3-pymodbus python3-serial-asyncio mbpoll libmodbus-dev xvfb xauth
    # the Debian package (cpack finds the Qt dependencies with dpkg-shlibdeps and file) and its checks
    dpkg-dev file desktop-file-utils appstream
    # pandrel-cli's manual page, written from its --help at build time
    help2man
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if ! apt-get install -y --no-install-recommends "${missing[@]}"; then
    apt-get update
    apt-get install -y --no-install-recommends "${missing[@]}"
fi
