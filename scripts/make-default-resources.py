#!/usr/bin/env python3
"""Writes the built-in defaults that a new drawing starts from into resources/:

  gdash.data       the dash table: 16 entries of 16 bytes (a count, then the lengths)
  gpat.data        the patterns, as a pattern list (count, placeholder record, records)
  gpalette.data    the palette, as a version-7 colour list (entry 1 white, entry 2 black)
  TEFontIDs.plist  classic font numbers to font names

The output depends on nothing but this file: run it again after editing the tables below and
commit the results.
"""

import os
import struct
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "resources")

# --- Dash table --------------------------------------------------------------------------------

# Each dash: the on and off lengths in points; an empty list is a solid line.
DASHES = [
    [],
    [2, 2],
    [4, 4],
    [8, 4],
    [12, 6],
    [18, 6],
    [24, 8],
    [1, 3],
    [6, 2],
    [12, 4, 2, 4],
    [18, 4, 4, 4],
    [24, 6, 6, 6],
    [12, 4, 2, 4, 2, 4],
    [18, 4, 4, 4, 4, 4],
    [30, 6, 12, 6],
    [36, 6, 6, 6, 6, 6],
]


def dash_table():
    assert len(DASHES) == 16
    out = bytearray()
    for lengths in DASHES:
        assert len(lengths) <= 15 and len(lengths) != 1
        entry = bytes([len(lengths)] + lengths)
        out += entry + b"\xff" * (16 - len(entry))
    assert len(out) == 256
    return bytes(out)


# --- Patterns ----------------------------------------------------------------------------------

PIXEL_PATTERN = 0x1000011
GRADIENT = 0x1000012
PLACEHOLDER = 0x1000030

BLACK = (0x00, 0x00, 0x00, 0xFF)
WHITE = (0xFF, 0xFF, 0xFF, 0xFF)


def grey(level):
    return (level, level, level, 0xFF)


def tile(rows):
    """A tile from text rows: '#' black, '.' white."""
    return [[BLACK if c == "#" else WHITE for c in row] for row in rows]


PIXEL_PATTERNS = [
    [[grey(0xBF)]],
    [[grey(0x7F)]],
    [[grey(0x4F)]],
    tile(["#.", ".#"]),
    tile(["#", ".", ".", "."]),
    tile(["#..."]),
    tile(["#.......", ".#......", "..#.....", "...#....",
          "....#...", ".....#..", "......#.", ".......#"]),
    tile([".......#", "......#.", ".....#..", "....#...",
          "...#....", "..#.....", ".#......", "#......."]),
    tile(["########", "#.......", "#.......", "#.......",
          "#.......", "#.......", "#.......", "#......."]),
    tile(["#......#", ".#....#.", "..#..#..", "...##...",
          "...##...", "..#..#..", ".#....#.", "#......#"]),
    tile(["########", "#.......", "#.......", "#.......",
          "########", "....#...", "....#...", "....#..."]),
    tile(["#...", "....", "....", "...."]),
]

# (linear, angle, centre x, centre y, stops of (red, green, blue, alpha, position))
GRADIENTS = [
    (1, 0.0, 0.5, 0.5, [(1, 1, 1, 1, 0), (0, 0, 0, 1, 1)]),
    (1, 90.0, 0.5, 0.5, [(0, 0, 0, 1, 0), (1, 1, 1, 1, 1)]),
    (0, 0.0, 0.5, 0.5, [(0.5, 0.5, 0.5, 1, 0), (1, 1, 1, 1, 1)]),
    (1, 0.0, 0.5, 0.5, [(0.2, 0.4, 0.8, 1, 0), (1, 1, 1, 1, 0.5), (0.2, 0.4, 0.8, 1, 1)]),
]


def pixel_record(pixels):
    height = len(pixels)
    width = len(pixels[0])
    body = b"".join(bytes(p) for row in pixels for p in row)
    assert len(body) == 4 * width * height
    return struct.pack(">QQIIIf", 32 + len(body), PIXEL_PATTERN, 8, width, height, 0.0) + body


def gradient_record(linear, angle, cx, cy, stops):
    body = b"".join(struct.pack(">5f", *s) for s in stops)
    return struct.pack(">QQfiff", 32 + len(body), GRADIENT, angle, linear, cx, cy) + body


def pattern_list():
    records = [pixel_record(p) for p in PIXEL_PATTERNS]
    records += [gradient_record(*g) for g in GRADIENTS]
    placeholder = struct.pack(">QQ", 24, PLACEHOLDER) + bytes([0x00, 0x06, 0, 0, 0, 0, 0, 0])
    return struct.pack(">Q", len(records) + 1) + placeholder + b"".join(records)


# --- Palette -----------------------------------------------------------------------------------

# 8-bit sRGB components; the first two entries are the white fill and the black pen of a new
# drawing.
PALETTE = [
    (255, 255, 255), (0, 0, 0),
    (221, 8, 6), (0, 128, 17), (0, 0, 212), (2, 171, 234), (242, 8, 132), (252, 243, 5),
    (255, 100, 2), (144, 113, 58), (86, 44, 5), (31, 183, 20), (70, 0, 165), (128, 128, 0),
    (0, 128, 128), (128, 0, 0),
    (238, 238, 238), (221, 221, 221), (204, 204, 204), (187, 187, 187), (170, 170, 170),
    (153, 153, 153), (136, 136, 136), (119, 119, 119), (102, 102, 102), (85, 85, 85),
    (68, 68, 68), (51, 51, 51), (34, 34, 34), (17, 17, 17),
    (255, 204, 204), (204, 255, 204), (204, 204, 255), (255, 255, 204), (204, 255, 255),
    (255, 204, 255),
]


def palette_list():
    # Version 7: presence word, count (four more than the entries), seven words, entries of
    # three 16-bit components and five reserved words.
    out = struct.pack(">Qh", 1, len(PALETTE) + 4) + struct.pack(">7h", *([0] * 7))
    for r, g, b in PALETTE:
        out += struct.pack(">3H5h", r * 257, g * 257, b * 257, 0, 0, 0, 0, 0)
    return out


# --- Font numbers ------------------------------------------------------------------------------

FONTS = [
    (0, "Lucida Grande"), (1, "Geneva"), (2, "New York"), (3, "Geneva"), (4, "Monaco"),
    (5, "Venice"), (6, "London"), (7, "Athens"), (8, "San Francisco"), (9, "Toronto"),
    (11, "Cairo"), (12, "Los Angeles"), (13, "Zapf Dingbats"), (14, "Bookman"),
    (15, "Helvetica Narrow"), (16, "Palatino"), (18, "Zapf Chancery"), (20, "Times"),
    (21, "Helvetica"), (22, "Courier"), (23, "Symbol"), (33, "Avant Garde"),
    (34, "New Century Schoolbook"),
]


def font_plist():
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
        '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
        '<plist version="1.0">',
        "<dict>",
    ]
    for number, name in FONTS:
        lines.append(f"\t<key>{number}</key>")
        lines.append(f"\t<string>{name}</string>")
    lines += ["</dict>", "</plist>", ""]
    return "\n".join(lines).encode("utf-8")


def main():
    outputs = {
        "gdash.data": dash_table(),
        "gpat.data": pattern_list(),
        "gpalette.data": palette_list(),
        "TEFontIDs.plist": font_plist(),
    }
    for name, data in outputs.items():
        with open(os.path.join(ROOT, name), "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
