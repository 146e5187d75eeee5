#!/usr/bin/env bash
# Builds and runs every test twice (normally, then with AddressSanitizer and
# UndefinedBehaviorSanitizer), checks the Debian package, runs clang-tidy over the program's
# sources, then runs each fuzz harness for a while. Ends with ctest's summary.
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

# Makes the Debian package from a build folder and checks it as a user would get it: unpacked
# into a temporary root, the programs are started through their links in usr/bin and must find
# their data in their own folder; the desktop entry and the metainfo must pass the validators.
# Runs in a subshell so that its trap stops the simulator and removes the root on any failure.
check_package() (
    local build=$1
    local work
    work=$(mktemp -d /tmp/pandrel-package.XXXXXX)
    local simulator=
    trap '[ -z "$simulator" ] || kill "$simulator" 2>/dev/null || true; rm -rf "$work"' EXIT

    if ! (cd "$build" && cpack -G DEB -B "$work/out") >"$work/cpack.log" 2>&1; then
        cat "$work/cpack.log" >&2
        exit 1
    fi
    local debs=("$work"/out/*.deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "error: cpack made no single .deb" >&2; exit 1; }
    local deb=${debs[0]}
    echo "$(basename "$deb"): $(du -k "$deb" | cut -f1) KiB"

    # Without dpkg-shlibdeps, cpack leaves out the Qt libraries and the package installs broken.
    local depends
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "Depends: $depends"
    for library in libqt6core6 libqt6gui6 libqt6widgets6 libqt6serialport6 libqt6charts6 libpugixml1v5 qt6-translations-l10n; do
        grep -qw "$library" <<<"$depends" || { echo "error: the package does not depend on $library" >&2; exit 1; }
    done

    local root=$work/root
    dpkg-deb -x "$deb" "$root"
    local folder=$root/usr/lib/pandrel
    for program in pandrel pandrel-cli pandrel-sim; do
        [ -L "$root/usr/bin/$program" ] && [ -x "$root/usr/bin/$program" ] ||
            { echo "error: usr/bin/$program is no link to a program" >&2; exit 1; }
        [ "$(readlink -f "$root/usr/bin/$program")" = "$(readlink -f "$folder/$program")" ] ||
            { echo "error: usr/bin/$program does not lead to the program folder" >&2; exit 1; }
    done
    for item in libfirmupd.so descriptors strings images firmwares; do
        [ -e "$folder/$item" ] || { echo "error: $item is missing from usr/lib/pandrel" >&2; exit 1; }
    done
    # A path into the build tree would make the installed programs load the build's libraries.
    for binary in "$folder"/pandrel "$folder"/pandrel-cli "$folder"/pandrel-sim "$folder"/libfirmupd.so; do
        if readelf -d "$binary" | grep -E 'R(UN)?PATH'; then
            echo "error: $(basename "$binary") carries a library search path" >&2
            exit 1
        fi
    done

    # Started through the links, as from the PATH: no --folder, so the data must be found
    # beside the resolved program.
    local cli=$root/usr/bin/pandrel-cli
    "$cli" describe "$folder"/descriptors/*.zdd >"$work/describe.json"
    "$cli" catalogue --folder "$folder" >"$work/catalogue.json"
    "$cli" catalogue >"$work/catalogue-own.json"
    cmp -s "$work/catalogue.json" "$work/catalogue-own.json" ||
        { echo "error: pandrel-cli started through its link reads another folder than its own" >&2; exit 1; }
    python3 - "$work" <<'PY'
import glob, json, os, sys
work = sys.argv[1]
data = os.path.join(os.getcwd(), "data", "descriptors")
described = json.load(open(os.path.join(work, "describe.json")))
unreadable = [entry["file"] for entry in described if not entry["readable"]]
if unreadable or len(described) != len(glob.glob(os.path.join(data, "*.zdd"))):
    sys.exit(f"error: installed descriptions not all read: {unreadable or len(described)}")
catalogue = json.load(open(os.path.join(work, "catalogue.json")))
devices, interfaces = len(catalogue["devices"]), len(catalogue["interfaces"])
if devices != len(glob.glob(os.path.join(data, "*.zdd"))) or interfaces != len(glob.glob(os.path.join(data, "*.zid"))):
    sys.exit(f"error: the installed catalogue holds {devices} devices and {interfaces} interfaces")
print(f"describe: {len(described)} descriptions read; catalogue: {devices} devices, {interfaces} interfaces")
PY

    # The installed simulator serves an installed sample and the installed tool recognises it.
    "$root/usr/bin/pandrel-sim" --description "$folder/descriptors/nx48-indicator.zdd" \
        --values "$folder/simulator/nx48-indicator.ini" --link "$work/tty" >"$work/sim.log" 2>&1 &
    simulator=$!
    for _ in $(seq 50); do
        [ -e "$work/tty" ] && break
        kill -0 "$simulator" 2>/dev/null || { cat "$work/sim.log" >&2; exit 1; }
        sleep 0.1
    done
    "$cli" recognise --port "$work/tty" >"$work/recognise.json"
    python3 -c 'import json, sys
reply = json.load(open(sys.argv[1]))
if reply.get("status") != 81 or reply.get("device", {}).get("productName") != "NX48":
    sys.exit(f"error: the installed programs did not recognise the simulated NX48: {reply}")
print("recognise: NX48 on the installed simulator")' "$work/recognise.json"

    local desktop=$root/usr/share/applications/pandrel.desktop
    desktop-file-validate "$desktop"
    echo "desktop-file-validate: no findings"
    local icon
    icon=$(sed -n 's/^Icon=//p' "$desktop")
    for size in 16 22 24 32 48 64 128 256 512; do
        [ -f "$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png" ] ||
            { echo "error: no ${size}x${size} icon $icon" >&2; exit 1; }
    done
    appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml
)

# Unoptimised and without debug information, the quickest to compile; benchmarks are built and run
# in their own Release folder. The sanitized build is made with clang, keeps line tables for its
# reports and holds the fuzz harnesses too, so that the libraries are compiled sanitized once.
run_suite normal build -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 -DPANDREL_BENCH=OFF
echo "=== package (build) ==="
package_started=$(date +%s)
check_package build
summaries+=("package: built and checked in $(($(date +%s) - package_started)) s")
CXX=clang++ ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_suite sanitizers build-sanitize -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O0 -g1" \
    -DPANDREL_SANITIZE=ON -DPANDREL_FUZZ=ON -DPANDREL_BENCH=OFF

# clang-tidy reuses the clang build's compile commands and precompiled headers. It runs while
# the fuzzers run: they fuzz for a fixed time, whatever share of the processors they get.
echo "=== clang-tidy (src, tools, app), beside the fuzzers ==="
tidy_started=$(date +%s)
scripts/tidy.sh build-sanitize >build-sanitize/tidy.log 2>&1 &
tidy=$!

# Seeds per harness: its own corpus folder, plus the sample files it reads in real use.
seeds_for() {
    case $1 in
        description_fuzzer) echo "fuzz/corpus/descriptions data/descriptors" ;;
        parser_fuzzer) echo "fuzz/corpus/parser" ;;
        *) echo "fuzz/corpus/${1%_fuzzer}" ;;
    esac
}

pids=()
for fuzzer in build-sanitize/bin/*_fuzzer; do
    [ -x "$fuzzer" ] || continue
    name=$(basename "$fuzzer")
    corpus=$(mktemp -d)
    seeds=()
    for folder in $(seeds_for "$name"); do
        [ -d "$folder" ] && seeds+=("$root/$folder")
    done
    echo "=== fuzzing ${name} for ${fuzz_seconds}s ==="
    "$fuzzer" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        "$corpus" "${seeds[@]}" >"build-sanitize/${name}.log" 2>&1 &
    pids+=("$!:$name")
done
findings=0
for entry in "${pids[@]}"; do
    if wait "${entry%%:*}"; then
        echo "${entry#*:}: $(grep -E '^stat::number_of_executed_units' "build-sanitize/${entry#*:}.log" || true)"
    else
        echo "${entry#*:}: FINDING (see build-sanitize/${entry#*:}.log)"
        tail -n 40 "build-sanitize/${entry#*:}.log"
        findings=1
    fi
done
if wait "$tidy"; then
    summaries+=("clang-tidy: no finding, in $(($(date +%s) - tidy_started)) s")
else
    grep -E 'error:|warning:' build-sanitize/tidy.log || tail -n 40 build-sanitize/tidy.log
    echo "clang-tidy: findings (see build-sanitize/tidy.log)"
    findings=1
fi
[ "$findings" -eq 0 ] || exit 1

echo "=== summary ==="
for summary in "${summaries[@]}"; do
    echo "$summary"
done
grep -E 'tests passed' build-sanitize/ctest.log | tail -n 1
