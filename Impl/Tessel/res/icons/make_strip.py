#!/usr/bin/env python3
"""make_strip.py OUT.bmp IMAGE.png...: a row of 16 x 16 pictures as one 24-bit bitmap on the
magenta mask colour the list controls take as transparent (RGB 255, 0, 255).

Pixels at least half opaque keep their colour (un-blended, so no pink fringe shows once the mask
is taken out); the others become the mask. Reads the 8-bit RGBA or RGB PNG files rsvg-convert
writes, with nothing but the standard library."""
import struct
import sys
import zlib

SIZE = 16
MASK = (255, 0, 255)


def read_png(path):
    with open(path, 'rb') as f:
        data = f.read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        sys.exit(f'{path}: not a PNG file')
    pos, idat, header = 8, b'', None
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        sys.exit(f'{path}: only 8-bit RGB or RGBA PNG files without interlacing are read')
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    pixels = [[tuple(row[x * channels:x * channels + channels]) + ((255,) if channels == 3 else ())
               for x in range(width)] for row in rows]
    return width, height, pixels


def unblend(pixel):
    r, g, b, a = pixel
    if a < 128:
        return MASK
    # rsvg-convert writes straight (not premultiplied) colour, so an opaque-enough pixel keeps it;
    # a colour that happens to be the mask moves one step off it.
    return (r, g, b) if (r, g, b) != MASK else (254, 0, 254)


def main():
    if len(sys.argv) < 3:
        sys.exit('usage: make_strip.py OUT.bmp IMAGE.png...')
    images = []
    for path in sys.argv[2:]:
        width, height, pixels = read_png(path)
        if (width, height) != (SIZE, SIZE):
            sys.exit(f'{path}: {width} x {height}, the strip takes {SIZE} x {SIZE} pictures')
        images.append(pixels)
    width = SIZE * len(images)
    stride = (width * 3 + 3) & ~3
    body = bytearray()
    for y in reversed(range(SIZE)):  # bitmaps run bottom-up
        line = bytearray()
        for pixels in images:
            for pixel in pixels[y]:
                r, g, b = unblend(pixel)
                line += bytes((b, g, r))
        body += line + b'\0' * (stride - len(line))
    header = struct.pack('<2sIHHI', b'BM', 54 + len(body), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, width, SIZE, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    with open(sys.argv[1], 'wb') as f:
        f.write(header + info + body)


if __name__ == '__main__':
    main()
