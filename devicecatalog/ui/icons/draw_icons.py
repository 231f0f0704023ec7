#!/usr/bin/env python3
"""Draws the catalog module's own icons as 32 x 32 PNG files in this folder.

Run it again after changing a drawing; the PNG files are kept in the
repository so a build needs no Python. Shapes are filled polygons sampled
4 x 4 per pixel, which gives smooth edges without an imaging library.
"""
import struct
import zlib
from pathlib import Path

SIZE = 32
SAMPLES = 4


def inside(poly, x, y):
    hit = False
    j = len(poly) - 1
    for i in range(len(poly)):
        xi, yi = poly[i]
        xj, yj = poly[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def rect(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def render(shapes):
    """shapes: list of (polygon, (r, g, b)) painted in order."""
    pixels = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) / SAMPLES
                    y = py + (sy + 0.5) / SAMPLES
                    colour = None
                    for poly, rgb in shapes:
                        if inside(poly, x, y):
                            colour = rgb
                    if colour:
                        acc[0] += colour[0]
                        acc[1] += colour[1]
                        acc[2] += colour[2]
                        acc[3] += 1
            n = acc[3]
            if n:
                row.append((round(acc[0] / n), round(acc[1] / n), round(acc[2] / n),
                            round(255 * n / SAMPLES ** 2)))
            else:
                row.append((0, 0, 0, 0))
        pixels.append(row)
    return pixels


def write_png(path, pixels):
    raw = b"".join(b"\0" + b"".join(struct.pack("4B", *p) for p in row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    Path(path).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                           chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


DARK = (40, 52, 66)
STEEL = (120, 138, 158)
LIGHT = (196, 208, 220)
SCREEN = (40, 150, 90)
FOLDER = (224, 172, 52)
FOLDER_DARK = (176, 122, 24)
FOLDER_LIGHT = (248, 208, 110)
PAPER = (250, 250, 246)
BLUE = (52, 110, 190)
ORANGE = (230, 120, 30)

# A drive: a housing with a display, two status lights and cooling fins.
device = [
    (rect(7, 2, 25, 30), DARK),
    (rect(8, 3, 24, 29), STEEL),
    (rect(10, 5, 22, 11), DARK),
    (rect(11, 6, 21, 10), SCREEN),
    (rect(10, 13, 13, 16), (90, 220, 90)),
    (rect(15, 13, 18, 16), ORANGE),
    (rect(10, 19, 22, 20), LIGHT),
    (rect(10, 22, 22, 23), LIGHT),
    (rect(10, 25, 22, 26), LIGHT),
]

folder_back = [(2, 7), (12, 7), (15, 10), (30, 10), (30, 27), (2, 27)]
group_closed = [
    (folder_back, FOLDER_DARK),
    (rect(3, 12, 29, 26), FOLDER),
    (rect(3, 12, 29, 14), FOLDER_LIGHT),
]
group_open = [
    (folder_back, FOLDER_DARK),
    (rect(5, 9, 27, 20), PAPER),
    ([(7, 14), (31, 14), (27, 27), (2, 27)], FOLDER),
    ([(7, 14), (31, 14), (30.4, 16), (6.4, 16)], FOLDER_LIGHT),
]

# The catalog dialog: an open book with a drive on its right page.
dialog = [
    ([(2, 6), (15, 8), (15, 29), (2, 27)], BLUE),
    ([(17, 8), (30, 6), (30, 27), (17, 29)], BLUE),
    ([(4, 8), (15, 10), (15, 27), (4, 25)], PAPER),
    ([(17, 10), (28, 8), (28, 25), (17, 27)], PAPER),
    (rect(6, 13, 13, 14), STEEL),
    (rect(6, 17, 13, 18), STEEL),
    (rect(6, 21, 11, 22), STEEL),
    (rect(20, 12, 26, 23), DARK),
    (rect(21, 13, 25, 16), SCREEN),
]

# Loading: an hourglass.
loading = [
    (rect(6, 2, 26, 5), DARK),
    (rect(6, 27, 26, 30), DARK),
    ([(8, 5), (24, 5), (17, 16), (24, 27), (8, 27), (15, 16)], LIGHT),
    ([(11, 9), (21, 9), (16, 15)], FOLDER),
    ([(16, 19), (22, 26), (10, 26)], FOLDER),
]

HERE = Path(__file__).resolve().parent
for name, shapes in [("device", device), ("group_closed", group_closed),
                     ("group_open", group_open), ("dialog", dialog), ("loading", loading)]:
    write_png(HERE / f"{name}.png", render(shapes))
