#!/usr/bin/env python3
"""Writes the tools' bundle resources into resources/:

  DraftingTools.plist   the variants of each tool type, in palette and keyboard order
  Images/<name>.png     the tools' cursor images at 1x (17 x 17) and @2x (34 x 34)

The cursors are drawn here from a few strokes each (black on a white outline), so the output
depends on nothing but this file: run it again after editing the tables and commit the results.
"""

import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "resources")

# --- DraftingTools ------------------------------------------------------------------------------

# type: [(tool id, image name, title)]
VARIANTS = {
    51: [(-512, "marquee-inside", "Select Inside"), (-511, "marquee-touching", "Select Touching")],
    33: [(-331, "line", "Line"), (-336, "line-5", "Line 5°"), (-335, "line-15", "Line 15°"),
         (-334, "line-30", "Line 30°"), (-333, "line-45", "Line 45°"), (-332, "line-90", "Line 90°")],
    32: [(-327, "parallel-line", "Parallel Line"), (-326, "tangent-circles", "Tangent to Two Circles"),
         (-325, "tangent-line", "Tangent Line"), (-324, "center-line", "Center Line"),
         (-323, "midpoint-line", "Mid-Point Line"), (-322, "endpoint-line", "End-Point Line"),
         (-321, "perpendicular-line", "Perpendicular Line")],
    35: [(-353, "rounded-rect-elliptical", "Elliptical Corners"),
         (-352, "rounded-rect-proportional", "Proportional Corners"),
         (-351, "rounded-rect-circular", "Circular Corners")],
    36: [(-362, "circle-radius", "Circle by Radius"), (-361, "circle-diameter", "Circle by Diameter"),
         (-363, "circle-3-points", "Circle by Three Points"), (-366, "circle-concentric", "Concentric Circle")],
    37: [(-371, "arc-radius", "Arc by Radius"), (-372, "arc-3-points", "Arc by Three Points"),
         (-373, "arc-elliptical", "Elliptical Arc"), (-374, "arc-concentric", "Concentric Arc")],
    # -431 one pressed-and-dragged segment, -432 open, -433 closed, -434 and -435 extrusions.
    43: [(-431, "wall-segment", "Wall Segment"), (-432, "wall", "Wall"),
         (-433, "wall-polygon", "Wall Polygon"), (-434, "extrude", "Extrusion"),
         (-435, "extrude-polyline", "Extrusion Polyline")],
    44: [(-443, "regular-polygon-center", "Regular Polygon from Center"),
         (-441, "regular-polygon-side", "Regular Polygon from Side")],
    40: [(-405, "freehand-fitted", "Freehand Curve"), (-403, "freehand-plain", "Freehand Line")],
}


def esc(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def drafting_tools():
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
           '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
           '<plist version="1.0">', '<dict>']
    for tool_type in sorted(VARIANTS):
        out.append("\t<key>%i</key>" % tool_type)
        out.append("\t<array>")
        for tool_id, image, title in VARIANTS[tool_type]:
            out += ["\t\t<dict>",
                    "\t\t\t<key>imageName</key>", "\t\t\t<string>%s</string>" % esc(image),
                    "\t\t\t<key>selectedImageName</key>",
                    "\t\t\t<string>%s-selected</string>" % esc(image),
                    "\t\t\t<key>title</key>", "\t\t\t<string>%s</string>" % esc(title),
                    "\t\t\t<key>toolID</key>", "\t\t\t<integer>%i</integer>" % tool_id,
                    "\t\t</dict>"]
        out.append("\t</array>")
    out += ["</dict>", "</plist>", ""]
    return "\n".join(out)


# --- Cursor images --------------------------------------------------------------------------------

# Strokes in a 17 x 17 box: ("l", x1, y1, x2, y2) a line, ("c", x, y, r) a circle outline,
# ("d", x, y, r) a filled disc, ("p", [(x, y), ...]) a closed outline.
ARROW = [("p", [(1, 1), (1, 13), (4, 10), (7, 15), (9, 14), (6, 9), (10, 9)])]
PLUS = [("l", 12, 10, 12, 16), ("l", 9, 13, 15, 13)]
MINUS = [("l", 9, 13, 15, 13)]
CURSORS = {
    "ZoomIn": [("c", 6, 6, 5), ("l", 10, 10, 15, 15), ("l", 4, 6, 8, 6), ("l", 6, 4, 6, 8)],
    "ZomOut": [("c", 6, 6, 5), ("l", 10, 10, 15, 15), ("l", 4, 6, 8, 6)],
    "point": [("d", 1, 1, 1.5)],
    "copy-attributes": [("l", 1, 15, 9, 7), ("p", [(8, 4), (12, 0), (16, 4), (12, 8)])],
    "apply-attributes": [("l", 1, 15, 9, 7), ("p", [(8, 4), (12, 0), (16, 4), (12, 8)]), ("d", 12, 4, 1.5)],
    "thumbCursor": [("p", [(1, 10), (6, 5), (12, 11), (7, 16)]), ("l", 6, 5, 9, 2)],
    "paintBucket": [("p", [(1, 10), (6, 5), (12, 11), (7, 16)]), ("d", 14, 14, 1.5)],
    "rubber": [("p", [(1, 10), (8, 3), (14, 9), (7, 16)]), ("l", 4, 7, 11, 14)],
    "repPasteCursor": [("l", 5, 0, 5, 10), ("l", 0, 5, 10, 5), ("p", [(9, 9), (16, 9), (16, 16), (9, 16)])],
    "rotateCursor": [("c", 8, 8, 5), ("l", 5, 0, 5, 10), ("l", 0, 5, 10, 5)],
    "rotatehandle": [("c", 8, 8, 6), ("p", [(12, 1), (16, 4), (12, 6)])],
    "distributeCursor": [("l", 0, 0, 16, 16), ("d", 4, 4, 1.5), ("d", 8, 8, 1.5), ("d", 12, 12, 1.5)],
    "Handle-Add": ARROW + PLUS,
    "Handle-Remove": ARROW + MINUS,
    "Arrow-Question": ARROW + [("c", 13, 5, 2.5), ("l", 13, 8, 13, 11), ("d", 13, 14, 1)],
    "Arrow-Empty": ARROW + [("p", [(10, 16), (16, 16), (13, 11)])],
    "snapToCnt": ARROW + [("c", 13, 13, 3), ("d", 13, 13, 1)],
    "snapToMid": ARROW + [("l", 9, 13, 16, 13), ("d", 12.5, 13, 1.5)],
    "snapToEnd": ARROW + [("l", 9, 13, 16, 13), ("d", 15, 13, 1.5)],
    "linkText": ARROW + [("c", 11, 13, 2.5), ("c", 14, 13, 2.5)],
}


def segment_distance(px, py, x1, y1, x2, y2):
    dx, dy = x2 - x1, y2 - y1
    length = dx * dx + dy * dy
    t = 0 if length == 0 else max(0, min(1, ((px - x1) * dx + (py - y1) * dy) / length))
    return math.hypot(px - (x1 + t * dx), py - (y1 + t * dy))


def stroke_distance(stroke, x, y):
    kind = stroke[0]
    if kind == "l":
        return segment_distance(x, y, *stroke[1:])
    if kind == "c":
        return abs(math.hypot(x - stroke[1], y - stroke[2]) - stroke[3])
    if kind == "d":
        return max(0, math.hypot(x - stroke[1], y - stroke[2]) - stroke[3])
    points = stroke[1]
    return min(segment_distance(x, y, *points[i], *points[(i + 1) % len(points)])
               for i in range(len(points)))


def render(strokes, scale):
    size = 17 * scale
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            # The pixel's centre in the 17-unit box, the half-pixel grid of the strokes.
            x = (px + 0.5) / scale - 0.5
            y = (py + 0.5) / scale - 0.5
            d = min(stroke_distance(s, x, y) for s in strokes)
            if d <= 0.5:
                row += bytes((0, 0, 0, 255))
            elif d <= 1.2:
                row += bytes((255, 255, 255, 255))
            else:
                row += bytes((0, 0, 0, 0))
        rows.append(bytes(row))
    return size, rows


def png(size, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + row for row in rows)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def main():
    with open(os.path.join(ROOT, "DraftingTools.plist"), "w", encoding="utf-8") as f:
        f.write(drafting_tools())
    images = os.path.join(ROOT, "Images")
    os.makedirs(images, exist_ok=True)
    names = []
    for name, strokes in sorted(CURSORS.items()):
        for scale, suffix in ((1, ""), (2, "@2x")):
            with open(os.path.join(images, name + suffix + ".png"), "wb") as f:
                f.write(png(*render(strokes, scale)))
            names.append("Images/%s%s.png" % (name, suffix))
    with open(os.path.join(ROOT, "tools.qrc"), "w", encoding="utf-8") as f:
        f.write("<RCC>\n    <qresource prefix=\"/Quillon\">\n        <file>DraftingTools.plist</file>\n")
        for n in names:
            f.write("        <file>%s</file>\n" % n)
        f.write("    </qresource>\n</RCC>\n")


if __name__ == "__main__":
    main()
