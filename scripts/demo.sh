#!/usr/bin/env bash
# Builds the tools and shows what they make of the sample device descriptions.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target pandrel-cli pandrel_data -j "$(nproc)"

echo
echo "Sample device descriptions, as pandrel-cli describe reads them:"
echo
build/bin/pandrel-cli describe data/descriptors/*.zdd | python3 scripts/summarise_descriptions.py
