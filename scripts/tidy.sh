#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the program's own sources (src/, tools/,
# app/); any finding fails. Usage: scripts/tidy.sh [BUILD]
#   BUILD  a folder configured with clang and built, whose compile commands (and precompiled
#          headers) are reused; without it, build-tidy is configured for the purpose, without
#          precompiled headers, and nothing is compiled.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

build=${1:-build-tidy}
if [ $# -eq 0 ]; then
    CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON \
        -DPANDREL_BENCH=OFF >/dev/null
fi
[ -f "$build/compile_commands.json" ] || { echo "error: $build holds no compile_commands.json" >&2; exit 2; }

# Only files of the source tree: the build folders hold generated sources under the same names.
run-clang-tidy -p "$build" -j "$(nproc)" -quiet "^${root}/(src|tools|app)/.*\.cpp$"
