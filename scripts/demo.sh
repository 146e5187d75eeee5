#!/usr/bin/env bash
# Builds the program and runs its main job against a simulated device: the sample process
# indicator served by pandrel-sim on a pseudo-terminal. With a display, the desktop program
# starts, set up to find the device; without one, pandrel-cli recognises the device and reads
# the first screen of its interface description.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
bin=$(pwd)/$build/bin

scripts/setup-deps.sh
# The same configuration as the test build, so that each reuses what the other built.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 \
    -DPANDREL_BENCH=OFF >/dev/null
cmake --build "$build" --target pandrel pandrel-cli pandrel-sim pandrel_data -j "$(nproc)"

echo
echo "Sample device descriptions, as pandrel-cli describe reads them:"
echo
"$bin/pandrel-cli" describe data/descriptors/*.zdd | python3 scripts/summarise_descriptions.py

work=$(mktemp -d /tmp/pd.XXXXXX)
port=$work/tty
settings=$bin/default.ini
simulator=
cleanup() {
    if [ -n "$simulator" ]; then
        kill "$simulator" 2>/dev/null || true
        wait "$simulator" 2>/dev/null || true
    fi
    # The program's own default.ini comes back as it was.
    if [ -f "$work/default.ini.before" ]; then
        mv -f "$work/default.ini.before" "$settings"
    else
        rm -f "$settings"
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

[ -f "$settings" ] && cp -p "$settings" "$work/default.ini.before"

"$bin/pandrel-sim" --description "$bin/descriptors/nx48-indicator.zdd" \
    --values "$bin/simulator/nx48-indicator.ini" --link "$port" >"$work/sim.log" 2>&1 &
simulator=$!
for _ in $(seq 50); do
    [ -e "$port" ] && break
    kill -0 "$simulator" 2>/dev/null || { cat "$work/sim.log" >&2; exit 1; }
    sleep 0.1
done
[ -e "$port" ] || { echo "error: the simulator did not start" >&2; exit 1; }

echo
echo "Simulated NX48 process indicator on $(head -n 1 "$work/sim.log"), linked as $port"

# The program reads default.ini beside itself when the per-user folder has none; the per-user
# folder is moved into the temporary one, so that the user's own settings are neither read nor
# overwritten. Line settings: 115200 baud, 8 data bits, no parity, one stop bit, address 1.
cat >"$settings" <<INI
[INTERFACE]
LANGUAGE=1
[COMMUNICATION]
PORT=$port
BAUDRATE=7
DATABITS=3
PARITY=2
STOPBITS=0
TIMEOUT=300
ADDRESS=1
INI
export XDG_DATA_HOME=$work/data

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "Starting pandrel: choose \"Configure a device\" to recognise the simulated device."
    "$bin/pandrel"
else
    echo "No display: the same flow through pandrel-cli."
    echo
    python3 scripts/demo_headless.py "$bin" "$port"
fi
