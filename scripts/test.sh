#!/usr/bin/env bash
# Builds and runs every test twice (normally, then with AddressSanitizer and
# UndefinedBehaviorSanitizer), then runs each fuzz harness for a while. Ends with ctest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

scripts/setup-deps.sh

jobs=$(nproc)
fuzz_seconds=${FUZZ_SECONDS:-60}
summaries=()

run_suite() {
    local name=$1 folder=$2
    shift 2
    echo "=== ${name} build (${folder}) ==="
    cmake -S . -B "$folder" -G Ninja "$@" >/dev/null
    cmake --build "$folder" -j "$jobs"
    echo "=== ${name} tests ==="
    local log="$folder/ctest.log"
    (cd "$folder" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" --timeout 300) | tee "$log"
    summaries+=("${name}: $(grep -E 'tests passed' "$log" | tail -n 1)")
}

# Unoptimised builds compile much faster; benchmarks are built and run in their own Release folder.
run_suite normal build -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_suite sanitizers build-sanitize -DCMAKE_BUILD_TYPE=Debug -DPANDREL_SANITIZE=ON -DPANDREL_BENCH=OFF

echo "=== fuzz build (build-fuzz) ==="
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPANDREL_FUZZ=ON >/dev/null
cmake --build build-fuzz --target fuzzers -j "$jobs"

# Seeds per harness: its own corpus folder, plus the sample files it reads in real use.
seeds_for() {
    case $1 in
        description_fuzzer) echo "fuzz/corpus/descriptions data/descriptors" ;;
        parser_fuzzer) echo "fuzz/corpus/parser" ;;
        *) echo "fuzz/corpus/${1%_fuzzer}" ;;
    esac
}

pids=()
for fuzzer in build-fuzz/bin/*_fuzzer; do
    [ -x "$fuzzer" ] || continue
    name=$(basename "$fuzzer")
    corpus=$(mktemp -d)
    seeds=()
    for folder in $(seeds_for "$name"); do
        [ -d "$folder" ] && seeds+=("$root/$folder")
    done
    echo "=== fuzzing ${name} for ${fuzz_seconds}s ==="
    "$fuzzer" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        "$corpus" "${seeds[@]}" >"build-fuzz/${name}.log" 2>&1 &
    pids+=("$!:$name")
done
fuzz_failed=0
for entry in "${pids[@]}"; do
    if wait "${entry%%:*}"; then
        echo "${entry#*:}: $(grep -E '^stat::number_of_executed_units' "build-fuzz/${entry#*:}.log" || true)"
    else
        echo "${entry#*:}: FINDING (see build-fuzz/${entry#*:}.log)"
        tail -n 40 "build-fuzz/${entry#*:}.log"
        fuzz_failed=1
    fi
done
[ "$fuzz_failed" -eq 0 ] || exit 1

echo "=== summary ==="
for summary in "${summaries[@]}"; do
    echo "$summary"
done
grep -E 'tests passed' build-sanitize/ctest.log | tail -n 1
