#!/usr/bin/python3
"""Writes the lab-fault cases of tests/data/lab-faults from the public patterns.

    tools/make_lab_fault_patterns.py [PATTERNS_DIR] [OUT_DIR]

Each case is a public pattern (card format: a title line, "2theta intensity"
lines, a blank line, the cards) with one fault a laboratory pattern has:
a zero shift, two foreign lines, a sample displacement, the unstripped Cu
Kalpha2 companions above 55 degrees 2theta; and d-lists without a
wavelength. The files are committed; this script says how they were made.
"""

import math
import os
import sys

CU_KA1, CU_KA2 = 1.5405981, 1.5444260
GONIOMETER_RADIUS_MM = 240.0


def read_cards(path):
    with open(path) as f:
        text = f.read().split("\n")
    title = text[0]
    lines, i = [], 1
    while i < len(text) and text[i].strip():
        fields = text[i].split()
        lines.append((float(fields[0]), int(fields[1])))
        i += 1
    cards = [t for t in text[i + 1:] if t.strip()]
    return title, lines, cards


def write_cards(path, title, lines, cards):
    with open(path, "w") as f:
        f.write(title + "\n")
        for position, intensity in sorted(lines):
            f.write("%9.3f %5d\n" % (position, intensity))
        f.write("\n" + "\n".join(cards) + "\n")


def zero_shift(lines, zero):
    return [(p + zero, i) for p, i in lines]


def displacement(lines, millimetres):
    # A sample off the focusing circle by s shifts 2theta by -2 s cos(theta) / R.
    d = -2.0 * millimetres / GONIOMETER_RADIUS_MM * 180.0 / math.pi
    return [(p + d * math.cos(math.radians(p / 2.0)), i) for p, i in lines]


def with_kalpha2(lines, above=55.0):
    out = list(lines)
    for p, i in lines:
        if p < above or i < 2:
            continue
        s = CU_KA2 / CU_KA1 * math.sin(math.radians(p / 2.0))
        if s < 1.0:
            out.append((2.0 * math.degrees(math.asin(s)), int(round(i / 2.0))))
    return out


def d_spacings(lines, wavelength=CU_KA1):
    return [(wavelength / (2.0 * math.sin(math.radians(p / 2.0))), i) for p, i in lines]


def write_d_list(path, comment, rows):
    with open(path, "w") as f:
        f.write("# " + comment + "\n")
        for d, i in sorted(rows, reverse=True):
            f.write("%.4f %d\n" % (d, i))


def fcc_d_list(a, smallest):
    ds = set()
    for h in range(0, 12):
        for k in range(0, h + 1):
            for l in range(0, k + 1):
                if (h, k, l) == (0, 0, 0) or len({h % 2, k % 2, l % 2}) != 1:
                    continue
                d = a / math.sqrt(h * h + k * k + l * l)
                if d >= smallest:
                    ds.add(round(d, 4))
    return [(d, 100 if n == 1 else max(5, 60 - 3 * n)) for n, d in enumerate(sorted(ds, reverse=True))]


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else "../shared/patterns"
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(__file__), "..", "tests", "data", "lab-faults")
    os.makedirs(out, exist_ok=True)
    p = {n: read_cards(os.path.join(src, "p%02d.dat" % n)) for n in list(range(2, 10)) + [13]}

    title, lines, cards = p[9]
    write_cards(os.path.join(out, "p09-zero-plus-0.30.dat"), title + ", zero +0.30", zero_shift(lines, 0.30), cards)
    title, lines, cards = p[2]
    write_cards(os.path.join(out, "p02-zero-plus-0.30.dat"), title + ", zero +0.30", zero_shift(lines, 0.30), cards)
    write_cards(os.path.join(out, "p02-two-wrong-lines.dat"), title + ", two foreign lines",
                lines + [(59.415, 12), (68.787, 9)], cards)
    write_cards(os.path.join(out, "p02-displacement-0.4mm.dat"), title + ", sample displaced 0.4 mm (R 240 mm)",
                displacement(lines, 0.4), cards)
    for n in range(2, 9):
        title, lines, cards = p[n]
        write_cards(os.path.join(out, "p%02d-kalpha2.dat" % n), title + ", Cu Ka2 not stripped",
                    with_kalpha2(lines), cards)
    title, lines, cards = p[13]
    foreign = [(lines[0][0] - 1.37, 40)]
    write_cards(os.path.join(out, "p13-foreign-line-zero-plus-0.30.dat"),
                title + ", a foreign line 1.37 deg below the first, zero +0.30", zero_shift(foreign + lines, 0.30), cards)
    title, lines, cards = p[4]
    write_d_list(os.path.join(out, "p04-d-spacings.txt"), "rutile, d-spacings in A, no wavelength", d_spacings(lines))
    write_d_list(os.path.join(out, "nacl-short-d.txt"), "NaCl, d-spacings in A down to 0.72 A, no wavelength",
                 fcc_d_list(5.6402, 0.72))


if __name__ == "__main__":
    main()
