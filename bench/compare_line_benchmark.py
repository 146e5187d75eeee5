#!/usr/bin/env python3
"""Runs line_benchmark and compares our master with libmodbus.

Usage: compare_line_benchmark.py PATH/TO/line_benchmark [benchmark options...]

Prints each master's median time per request, ours also without the waits the line protocol
asks of it (RTS hold and the silent interval after the reply, the latter as it costs on this
machine and at its nominal length), and exits with 1 when the net figure is more than 1.5 times
libmodbus's time per request. Other processes on the machine distort both figures; run it on a
quiet machine.
"""

import json
import statistics
import subprocess
import sys

LIMIT = 1.5
REPETITIONS = 5


def medians(report):
    runs = {}
    for run in report["benchmarks"]:
        if run.get("run_type") == "iteration" and not run.get("error_occurred"):
            runs.setdefault(run["run_name"].split("/")[0], []).append(run)
    return {
        name: {key: statistics.median(r[key] for r in rs) for key in rs[0] if key.endswith("_us")}
        for name, rs in runs.items()
    }


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    command = [sys.argv[1], "--benchmark_format=json",
               f"--benchmark_repetitions={REPETITIONS}", *sys.argv[2:]]
    report = json.loads(subprocess.run(command, check=True, capture_output=True, text=True).stdout)
    figures = medians(report)
    if set(figures) != {"OurMaster", "Libmodbus"}:
        sys.exit(f"missing figures: {sorted(figures)}")
    ours, theirs = figures["OurMaster"], figures["Libmodbus"]
    ratio = ours["net_request_us"] / theirs["request_us"]
    print(f"our master: {ours['request_us']:.1f} us per request; without the RTS hold and the "
          f"interval after the reply ({ours['interval_wait_us']:.1f} us here): "
          f"{ours['net_request_us']:.1f} us; without their nominal times: "
          f"{ours['net_nominal_us']:.1f} us")
    print(f"libmodbus:  {theirs['request_us']:.1f} us per request")
    print(f"ratio:      {ratio:.2f} (limit {LIMIT}); with nominal waits "
          f"{ours['net_nominal_us'] / theirs['request_us']:.2f}")
    sys.exit(0 if ratio <= LIMIT else 1)


if __name__ == "__main__":
    main()
