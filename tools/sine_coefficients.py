#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Coefficients of the software unit's sine and cosine over one octant.

    sin r = r + r z T(z),   cos r = 1 + z V(z),   z = r^2, 0 <= r <= pi/4,

with T and V of degree 6 (so the sine is a polynomial of degree 7 in z,
and the cosine too). T and V are minimax fits (Remez exchange, mpmath at 200
bits) of (sin(sqrt z)/sqrt z - 1)/z and (cos(sqrt z) - 1)/z on [0, (pi/4)^2],
weighted by z so that the error of the sine (relative) and of the cosine
(absolute, its values lie in [0.7, 1]) is levelled; then rounded to the
working format's 64-bit significand. The script prints the
header platform/arith/software_sine_coefficients.h and, on stderr, the
largest error of the rounded polynomials against the true functions, in
units of the 64th significand bit of the result.

    python3 tools/sine_coefficients.py > platform/arith/software_sine_coefficients.h
"""
import sys

import mpmath
from mpmath import mp, mpf

mp.prec = 200
DEGREE = 6
top = (mp.pi / 4) ** 2


def sine_part(z):
    if z == 0:
        return mpf(-1) / 6
    s = mp.sqrt(z)
    return (mp.sin(s) / s - 1) / z


def cosine_part(z):
    if z == 0:
        return mpf(-1) / 2
    return (mp.cos(mp.sqrt(z)) - 1) / z


def to_working(x):
    """x rounded to nearest with a 64-bit significand: (sign/exponent word, significand)."""
    if x == 0:
        return 0, 0
    sign = 0x8000 if x < 0 else 0
    m, e = mp.frexp(abs(x))  # x = m 2^e, 0.5 <= m < 1
    significand = int(mp.nint(m * mpf(2) ** 64))
    if significand == 2 ** 64:
        significand //= 2
        e += 1
    return sign | (e - 1 + 16383), significand


def from_working(word, significand):
    if significand == 0:
        return mpf(0)
    value = mpf(significand) * mpf(2) ** ((word & 0x7FFF) - 16383 - 63)
    return -value if word & 0x8000 else value


def weighted_error(coefficients, function, z):
    return z * (mpmath.polyval(coefficients[::-1], z) - function(z))


def fit(function):
    """Minimax of z (P(z) - function(z)) over (0, top], P of degree DEGREE."""
    count = DEGREE + 2
    points = [top / 2 * (1 - mp.cos(mp.pi * (i + 1) / count)) for i in range(count)]
    grid = [top * (i + 1) / 4000 for i in range(4000)]
    for _ in range(12):
        matrix = mp.matrix(count, count)
        target = mp.matrix(count, 1)
        for row, z in enumerate(points):
            for k in range(DEGREE + 1):
                matrix[row, k] = z * z ** k
            matrix[row, DEGREE + 1] = (-1) ** row
            target[row] = z * function(z)
        solution = mp.lu_solve(matrix, target)
        coefficients = [solution[k] for k in range(DEGREE + 1)]
        errors = [weighted_error(coefficients, function, z) for z in grid]
        # The largest error between each pair of sign changes.
        extrema = []
        start = 0
        for i in range(1, len(grid) + 1):
            if i == len(grid) or mp.sign(errors[i]) != mp.sign(errors[start]):
                best = max(range(start, i), key=lambda j: abs(errors[j]))
                extrema.append(grid[best])
                start = i
        if len(extrema) != count:
            break
        points = extrema
    return [to_working(c) for c in coefficients]


def evaluate(rounded, z):
    total = mpf(0)
    for word, significand in reversed(rounded):
        total = total * z + from_working(word, significand)
    return total


def worst_error(rounded, exact):
    worst = mpf(0)
    for i in range(1, 2001):
        r = mp.pi / 4 * i / 2000
        z = r * r
        got, want = exact(r, evaluate(rounded, z))
        _, e = mp.frexp(want)
        worst = max(worst, abs(got - want) / mpf(2) ** (e - 64))
    return worst


def main():
    sine = fit(sine_part)
    cosine = fit(cosine_part)
    sine_error = worst_error(sine, lambda r, t: (r + r * r * r * t, mp.sin(r)))
    cosine_error = worst_error(cosine, lambda r, v: (1 + r * r * v, mp.cos(r)))
    print(f"sine: {float(sine_error):.4f} units of the 64th bit, cosine: {float(cosine_error):.4f}", file=sys.stderr)

    out = sys.stdout
    out.write("#pragma once\n")
    out.write("// Made by tools/sine_coefficients.py (mpmath minimax fits, rounded to 64 bits):\n")
    out.write("// sin r = r + r z T(z), cos r = 1 + z V(z), z = r^2, 0 <= r <= pi/4.\n")
    out.write(f"// Largest error of the rounded polynomials: sine {float(sine_error):.3f}, cosine\n")
    out.write(f"// {float(cosine_error):.3f} units of the 64th significand bit. Lowest power first.\n")
    out.write("#include \"platform/arith/working_value.h\"\n\n")
    out.write("namespace tarvenox::software {\n\n")
    for name, table in (("sineCoefficients", sine), ("cosineCoefficients", cosine)):
        out.write(f"inline constexpr WorkingValue {name}[] = {{\n")
        for word, significand in table:
            out.write(f"    makeWorkingValue(0x{word:04X}, 0x{significand:016X}),\n")
        out.write("};\n\n")
    out.write("}  // namespace tarvenox::software\n")


if __name__ == "__main__":
    main()
