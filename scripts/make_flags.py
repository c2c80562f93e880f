#!/usr/bin/env python3
"""Draws the 48 x 48 flag pictures of the language files (24-bit uncompressed BMP).

Usage: scripts/make_flags.py [output folder]   (default: LANGUAGE beside this script's parent)
Each picture is sampled 4 x 4 times per pixel so diagonals and the globe come out smooth.
"""
import math
import struct
import sys
from pathlib import Path

SIZE = 48
SAMPLES = 4
BORDER = (128, 128, 128)


def write_bmp(path, pixels):
    """pixels[y][x] = (r, g, b), row 0 at the top."""
    row_bytes = SIZE * 3
    pad = (4 - row_bytes % 4) % 4
    image_size = (row_bytes + pad) * SIZE
    header = struct.pack('<2sIHHI', b'BM', 14 + 40 + image_size, 0, 0, 14 + 40)
    info = struct.pack('<IiiHHIIiiII', 40, SIZE, SIZE, 1, 24, 0, image_size, 2835, 2835, 0, 0)
    body = bytearray()
    for row in reversed(pixels):  # BMP rows run bottom-up
        for r, g, b in row:
            body += bytes((b, g, r))
        body += b'\0' * pad
    tmp = path.with_suffix('.tmp')
    tmp.write_bytes(header + info + body)
    tmp.replace(path)


def render(colour_at, border=True):
    """colour_at(u, v) with u, v in [0, 1) gives the colour of that point."""
    pixels = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            if border and (x in (0, SIZE - 1) or y in (0, SIZE - 1)):
                row.append(BORDER)
                continue
            acc = [0, 0, 0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = colour_at((x + (sx + 0.5) / SAMPLES) / SIZE, (y + (sy + 0.5) / SAMPLES) / SIZE)
                    for i in range(3):
                        acc[i] += c[i]
            row.append(tuple(round(a / SAMPLES ** 2) for a in acc))
        pixels.append(row)
    return pixels


def english(u, v):
    blue, white, red = (1, 33, 105), (255, 255, 255), (200, 16, 46)
    du, dv = abs(u - 0.5), abs(v - 0.5)
    if du < 0.09 or dv < 0.09:
        return red
    if du < 0.15 or dv < 0.15:
        return white
    diag = min(abs(u - v), abs(u + v - 1)) / math.sqrt(2)
    if diag < 0.035:
        return red
    if diag < 0.095:
        return white
    return blue


def italiano(u, v):
    return (0, 146, 70) if u < 1 / 3 else (255, 255, 255) if u < 2 / 3 else (206, 43, 55)


def deutsch(u, v):
    return (0, 0, 0) if v < 1 / 3 else (221, 0, 0) if v < 2 / 3 else (255, 206, 0)


def default_flag(u, v):
    # A grey globe with two meridians and two parallels, for languages without a picture.
    back, sea, line = (236, 236, 236), (160, 160, 160), (96, 96, 96)
    x, y = u - 0.5, v - 0.5
    r = math.hypot(x, y)
    if r > 0.42:
        return back
    if r > 0.39:
        return line
    half_width = math.sqrt(max(0.0, 0.39 ** 2 - y * y))
    if abs(x) < 0.012 or abs(y) < 0.012:
        return line
    if half_width > 0 and abs(abs(x) / half_width - 0.55) < 0.035:
        return line
    if abs(abs(y) - 0.2) < 0.012:
        return line
    return sea


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / 'LANGUAGE'
    out.mkdir(parents=True, exist_ok=True)
    for name, draw, border in (('English', english, True), ('Italiano', italiano, True),
                               ('Deutsch', deutsch, True), ('DefaultFlag', default_flag, False)):
        write_bmp(out / f'{name}.bmp', render(draw, border))


if __name__ == '__main__':
    main()
