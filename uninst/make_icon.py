#!/usr/bin/env python3
"""Draws the uninstaller's icon, uninst/velremov.ico: a blue product box with a red cross over
it, at 32x32 and 16x16 in 32-bit colour. Run it again after changing the drawing."""
import os
import struct

BLUE, DARK, WHITE, RED = (0x2060C0, 0x103070, 0xFFFFFF, 0xD02020)


def pixel(size, x, y):
    """Colour of one pixel, or None where the icon is transparent."""
    s = size / 32.0
    colour = None
    # The box with a white label band.
    if 3 * s <= x < 27 * s and 7 * s <= y < 29 * s:
        edge = x < 4 * s or x >= 26 * s or y < 8 * s or y >= 28 * s
        colour = DARK if edge else (WHITE if 13 * s <= y < 17 * s else BLUE)
    # A red cross from corner to corner of its upper right part.
    cx, cy, r = 21 * s, 11 * s, 9 * s
    dx, dy = x + 0.5 - cx, y + 0.5 - cy
    if abs(dx) <= r and abs(dy) <= r and (abs(dx - dy) < 2.6 * s or abs(dx + dy) < 2.6 * s):
        colour = RED
    return colour


def image(size):
    rows, mask = [], []
    for y in reversed(range(size)):  # bitmaps run bottom up
        row = b""
        bits = 0
        mask_row = bytearray((size + 31) // 32 * 4)
        for x in range(size):
            colour = pixel(size, x, y)
            if colour is None:
                row += b"\0\0\0\0"
                mask_row[x // 8] |= 0x80 >> (x % 8)
            else:
                row += struct.pack("<BBBB", colour & 0xFF, (colour >> 8) & 0xFF, colour >> 16, 0xFF)
        rows.append(row)
        mask.append(bytes(mask_row))
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    return header + b"".join(rows) + b"".join(mask)


def main():
    sizes = [32, 16]
    images = [image(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for s, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", s, s, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(images)
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "velremov.ico")
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
