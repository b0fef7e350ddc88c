#!/usr/bin/env python3
"""make_cursor.py OUT.cur IMAGE.png X Y: a cursor file holding the PNG picture as its one image,
with the hot spot (X, Y), in the layout cursor files share with icon files (a PNG image in
place of a device-independent bitmap)."""
import struct
import sys


def main():
    out, image, x, y = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    with open(image, 'rb') as f:
        png = f.read()
    if png[:8] != b'\x89PNG\r\n\x1a\n':
        sys.exit(f'{image}: not a PNG file')
    width, height = struct.unpack('>II', png[16:24])
    if not (0 <= x < width and 0 <= y < height):
        sys.exit(f'{image}: the hot spot ({x}, {y}) lies outside the picture')
    header = struct.pack('<HHH', 0, 2, 1)
    # Sizes of 256 are written as 0.
    entry = struct.pack('<BBBBHHII', width % 256, height % 256, 0, 0, x, y, len(png), 6 + 16)
    with open(out, 'wb') as f:
        f.write(header + entry + png)


main()
