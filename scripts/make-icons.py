#!/usr/bin/env python3
"""Draws the program's icon (a white Q on a blue rounded square) as the scalable SVG and as the
PNG sizes of the hicolor theme, into resources/icons. Plain Python: run it again after a change."""
import math
import os
import struct
import zlib

BLUE = (0x1F, 0x4E, 0x79)
WHITE = (0xFF, 0xFF, 0xFF)
# The shapes in a unit square: the background, the ring of the Q and its tail.
RECT = (0.03, 0.03, 0.97, 0.97, 0.16)
RING = (0.5, 0.47, 0.30, 0.19)
TAIL = ((0.56, 0.61), (0.78, 0.84), 0.055)
SIZES = [16, 22, 24, 32, 48, 64, 128, 256]
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "resources", "icons")


def in_rect(x, y):
    x0, y0, x1, y1, r = RECT
    if not (x0 <= x <= x1 and y0 <= y <= y1):
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def in_q(x, y):
    cx, cy, outer, inner = RING
    d = math.hypot(x - cx, y - cy)
    if inner <= d <= outer:
        return True
    (ax, ay), (bx, by), half = TAIL
    vx, vy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
    return math.hypot(x - (ax + t * vx), y - (ay + t * vy)) <= half


def png(size):
    n = 4  # samples per pixel each way
    rows = []
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            bg = fg = 0
            for sy in range(n):
                for sx in range(n):
                    x = (px + (sx + 0.5) / n) / size
                    y = (py + (sy + 0.5) / n) / size
                    if in_rect(x, y):
                        if in_q(x, y):
                            fg += 1
                        else:
                            bg += 1
            cover = bg + fg
            if cover == 0:
                row += bytes(4)
                continue
            colour = [round((BLUE[i] * bg + WHITE[i] * fg) / cover) for i in range(3)]
            row += bytes(colour + [round(255 * cover / (n * n))])
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def svg():
    x0, y0, x1, y1, r = RECT
    cx, cy, outer, inner = RING
    (ax, ay), (bx, by), half = TAIL
    s = 256
    blue = "#%02x%02x%02x" % BLUE
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="{s}" height="{s}" viewBox="0 0 {s} {s}">
  <rect x="{x0*s:g}" y="{y0*s:g}" width="{(x1-x0)*s:g}" height="{(y1-y0)*s:g}" rx="{r*s:g}" fill="{blue}"/>
  <circle cx="{cx*s:g}" cy="{cy*s:g}" r="{(outer+inner)/2*s:g}" fill="none" stroke="#ffffff" stroke-width="{(outer-inner)*s:g}"/>
  <line x1="{ax*s:g}" y1="{ay*s:g}" x2="{bx*s:g}" y2="{by*s:g}" stroke="#ffffff" stroke-width="{2*half*s:g}" stroke-linecap="round"/>
</svg>
"""


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for size in SIZES:
        with open(os.path.join(OUT, f"quelmara-{size}.png"), "wb") as f:
            f.write(png(size))
    with open(os.path.join(OUT, "quelmara.svg"), "w") as f:
        f.write(svg())
