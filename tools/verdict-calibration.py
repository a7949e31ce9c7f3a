#!/usr/bin/python3
"""Lists that hold no cell, for calibrating the confidence word of `kavri index`.

Usage: verdict-calibration.py --bin build/kavri --patterns DIR [--work DIR] [--jobs 4]

Writes into the work folder 40 lists of random positions, lists of the
first 10 lines of two patterns of DIR merged (about a fifth of the pairs of
the Cu Ka1 2theta patterns), and the first 3 lines of each such pattern;
runs `kavri index` on each and prints how many got each confidence word.
None of these lists has a true cell, so `certain` or `probable` is wrong.
"""

import argparse
import collections
import concurrent.futures
import glob
import json
import os
import random
import subprocess
import tempfile

WORDS = ["certain", "probable", "ambiguous", "doubtful", "none"]


def read_pattern(path):
    text = open(path).read().split("\n")
    lines = []
    for line in text[1:]:
        if not line.strip():
            break
        fields = line.split()
        lines.append((float(fields[0]), int(float(fields[1]))))
    cards = " ".join(text[len(lines) + 1:])
    return lines, cards


def write_list(path, title, lines, decimals=3):
    with open(path, "w") as out:
        out.write(title + "\n")
        for position, intensity in lines:
            out.write("%10.*f %5d\n" % (decimals, position, intensity))
        out.write("\nCHOICE=3,\nEND*\n")


def make_lists(patterns, folder):
    lists = []
    for seed in range(40):
        rng = random.Random(1000 + seed)
        n = rng.choice([15, 20, 20, 25, 30])
        decimals = rng.choice([2, 3])
        low, high = rng.choice([5, 10, 15]), rng.choice([60, 80, 100])
        positions = sorted(round(rng.uniform(low, high), decimals) for _ in range(n))
        path = os.path.join(folder, "random%02d.dat" % seed)
        write_list(path, "random positions", [(p, rng.randint(3, 100)) for p in positions], decimals)
        lists.append(("random", path))
    usable = []
    for path in sorted(glob.glob(os.path.join(patterns, "*.dat"))):
        lines, cards = read_pattern(path)
        if "WAVE" in cards or "CHOICE=3" not in cards:
            continue
        usable.append((os.path.basename(path)[:-4], lines))
    rng = random.Random(7)
    for a, lines_a in usable:
        for b, lines_b in usable:
            if a == b or rng.random() > 0.2:
                continue
            path = os.path.join(folder, "two-phases-%s-%s.dat" % (a, b))
            write_list(path, "lines of %s and %s" % (a, b), sorted(lines_a[:10] + lines_b[:10]))
            lists.append(("two phases", path))
    for a, lines_a in usable:
        path = os.path.join(folder, "three-lines-%s.dat" % a)
        write_list(path, "three lines of %s" % a, lines_a[:3])
        lists.append(("three lines", path))
    return lists


def word_of(program, path, out):
    subprocess.run([program, "index", path, "--out", out, "--threads", "1"], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=600)
    result = os.path.join(out, os.path.basename(path)[:-4] + ".json")
    try:
        return json.load(open(result))["verdict"]["word"]
    except (OSError, KeyError, ValueError):
        return "failed"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    parser.add_argument("--patterns", required=True)
    parser.add_argument("--work")
    parser.add_argument("--jobs", type=int, default=4)
    args = parser.parse_args()
    folder = args.work or tempfile.mkdtemp(prefix="verdict-calibration-")
    os.makedirs(folder, exist_ok=True)
    lists = make_lists(args.patterns, folder)
    out = os.path.join(folder, "out")
    os.makedirs(out, exist_ok=True)
    tally = collections.defaultdict(collections.Counter)
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        words = pool.map(lambda item: word_of(os.path.abspath(args.bin), item[1], out), lists)
        for (kind, _), word in zip(lists, words):
            tally[kind][word] += 1
    for kind in ("random", "two phases", "three lines"):
        print("%-12s %s" % (kind, "  ".join("%s %d" % (w, tally[kind][w]) for w in WORDS + ["failed"] if tally[kind][w])))
    print("lists in", folder)
    return 0


if __name__ == "__main__":
    raise SystemExit(main())
