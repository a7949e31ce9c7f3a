"""What a call from Python costs against the same run of the command line, per bundled example.

    PYTHONPATH=build/python python3 bench/python_call.py build/kavri [RUNS]

For each example: the median of RUNS whole runs of `kavri index FILE --out DIR`
(process start to end, as a user's shell pays it) and of RUNS calls of
kavri.index_file(FILE, out=DIR) in this process, and their ratio; the
calls write the same files as the runs.
"""
import pathlib
import statistics
import subprocess
import sys
import tempfile
import time

import kavri

ROOT = pathlib.Path(__file__).resolve().parents[1]


def median_seconds(action, runs: int) -> float:
    action()  # warm-up: page cache, first allocation
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        action()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def main() -> int:
    binary = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 11
    examples = sorted((ROOT / "examples").glob("*.dat")) + [ROOT / "examples" / "my-peaks.txt"]
    print(f"{'example':32s} {'command (s)':>12s} {'python (s)':>12s} {'ratio':>7s}")
    ratios = []
    with tempfile.TemporaryDirectory() as out:
        for example in examples:
            command = [binary, "index", str(example), "--out", out]
            run = median_seconds(lambda: subprocess.run(command, stdout=subprocess.DEVNULL, check=True), runs)
            call = median_seconds(lambda: kavri.index_file(example, out=out), runs)
            ratios.append(call / run)
            print(f"{example.name:32s} {run:12.4f} {call:12.4f} {call / run:7.3f}")
    print(f"{'median ratio':32s} {'':12s} {'':12s} {statistics.median(ratios):7.3f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
