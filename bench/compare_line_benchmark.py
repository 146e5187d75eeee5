#!/usr/bin/env python3
"""Runs line_benchmark and checks the line's goals.

Usage: compare_line_benchmark.py PATH/TO/line_benchmark [benchmark options...]

For a screen of 50 registers read from the simulator paced at the baud rate, with a device that
answers 2 ms after each request, prints our time and libmodbus's, one register per request and in
runs, at 9600 and 115200 baud, each against the floor the wire sets. Exits with 1 when one request
per register takes more than 1.25 times the floor, or the runs at 9600 baud more than 0.3 s.
Other processes on the machine lengthen every figure; run it on a quiet machine.
"""

import json
import statistics
import subprocess
import sys

FLOOR_LIMIT = 1.25
RUNS_AT_9600_LIMIT_MS = 300.0
REPETITIONS = 3


def medians(report):
    runs = {}
    for run in report["benchmarks"]:
        if run.get("run_type") == "iteration" and not run.get("error_occurred"):
            runs.setdefault(run["run_name"], []).append(run)
    return {
        name: {key: statistics.median(r[key] for r in rs) for key in ("screen_ms", "floor_ms")}
        for name, rs in runs.items()
    }


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    command = [sys.argv[1], "--benchmark_format=json",
               f"--benchmark_repetitions={REPETITIONS}", *sys.argv[2:]]
    report = json.loads(subprocess.run(command, check=True, capture_output=True, text=True).stdout)
    figures = medians(report)
    met = True
    print(f"{'reading 50 registers':<24}{'ours ms':>10}{'floor ms':>10}{'to floor':>10}"
          f"{'libmodbus':>11}{'ours/lib':>10}")
    for case in ("OnePerRequestAt9600", "RunsAt9600", "OnePerRequestAt115200", "RunsAt115200"):
        ours = figures.get(f"Ours/{case}")
        theirs = figures.get(f"Libmodbus/{case}")
        if not ours or not theirs:
            sys.exit(f"missing figures for {case}")
        to_floor = ours["screen_ms"] / ours["floor_ms"]
        print(f"{case:<24}{ours['screen_ms']:>10.1f}{ours['floor_ms']:>10.1f}{to_floor:>10.2f}"
              f"{theirs['screen_ms']:>11.1f}{ours['screen_ms'] / theirs['screen_ms']:>10.2f}")
        if case.startswith("OnePerRequest") and to_floor > FLOOR_LIMIT:
            met = False
        if case == "RunsAt9600" and ours["screen_ms"] > RUNS_AT_9600_LIMIT_MS:
            met = False
    print(f"goals: one per request within {FLOOR_LIMIT}x the floor; runs at 9600 baud within "
          f"{RUNS_AT_9600_LIMIT_MS:.0f} ms: {'met' if met else 'NOT met'}")
    sys.exit(0 if met else 1)


if __name__ == "__main__":
    main()
