#!/usr/bin/python3
"""Writes a simulated peak list in the card format, for the test fixtures of this folder.

    make_pattern.py a b c alpha beta gamma CENTRING WAVE LINES OUT TITLE

The first LINES different 2θ positions of the cell (reflections allowed by
the centring P, A, C, I, F or R), lines closer than 0.04° merged into their
mean, each moved by a Gaussian error of 0.004° from a fixed seed, written
with CHOICE=3 and the wavelength. Intensities are made up: they do not
take part in the search.
"""
import itertools
import math
import random
import sys

import numpy as np


def allowed(centring, h, k, l):
    return {
        "P": True,
        "A": (k + l) % 2 == 0,
        "C": (h + k) % 2 == 0,
        "I": (h + k + l) % 2 == 0,
        "F": (h + k) % 2 == 0 and (k + l) % 2 == 0,
        "R": (-h + k + l) % 3 == 0,
    }[centring]


def reciprocal_metric(a, b, c, alpha, beta, gamma):
    ca, cb, cg = (math.cos(math.radians(x)) for x in (alpha, beta, gamma))
    g = np.array([[a * a, a * b * cg, a * c * cb], [a * b * cg, b * b, b * c * ca], [a * c * cb, b * c * ca, c * c]])
    return np.linalg.inv(g)


def main():
    a, b, c, alpha, beta, gamma = map(float, sys.argv[1:7])
    centring, wave, count, out, title = sys.argv[7], float(sys.argv[8]), int(sys.argv[9]), sys.argv[10], sys.argv[11]
    g = reciprocal_metric(a, b, c, alpha, beta, gamma)
    angles = []
    for h, k, l in itertools.product(range(-12, 13), repeat=3):
        if (h, k, l) == (0, 0, 0) or not allowed(centring, h, k, l):
            continue
        v = np.array([h, k, l])
        sine = wave * math.sqrt(v @ g @ v) / 2
        if sine < 1:
            angles.append(2 * math.degrees(math.asin(sine)))
    angles.sort()
    groups = []
    for angle in angles:
        if groups and angle - groups[-1][-1] < 0.04:
            groups[-1].append(angle)
        else:
            groups.append([angle])
    positions = [sum(group) / len(group) for group in groups][:count]
    random.seed(7)
    with open(out, "w") as f:
        f.write(title + "\n")
        for i, position in enumerate(positions):
            f.write("   %.3f   %d\n" % (position + random.gauss(0, 0.004), 100 - (i * 37) % 90))
        f.write("\nCHOICE=3, WAVE=%s,\nEND*\n" % sys.argv[8])


if __name__ == "__main__":
    main()
