#!/usr/bin/env bash
# Builds the picture tool and renews docs/screenshots/: every screen and dialog in English and
# Portuguese, at normal size and at twice the size, drawn without a display.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}

cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target pandrel-screenshots
output=$(pwd)/docs/screenshots
mkdir -p "$output"
cd "$build/bin"
QT_QPA_PLATFORM=offscreen ./pandrel-screenshots "$output" en pt
QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=2 ./pandrel-screenshots "$output" en pt
