#!/usr/bin/env bash
# Builds the programs in Release and makes the Debian package of them; prints the package's
# path last. Install it with: sudo apt install ./build-package/pandrel_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build-package}

scripts/setup-deps.sh
# The benchmarks are left out: the package holds none of them, and tests are not built here.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPANDREL_BENCH=OFF >/dev/null
cmake --build "$build" --target pandrel_package_files -j "${JOBS:-$(nproc)}"

# A package left from another version would make the printed path ambiguous.
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB)
debs=("$build"/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "error: cpack made no single .deb in $build" >&2
    exit 1
fi
realpath "${debs[0]}"
