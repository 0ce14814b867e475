#!/usr/bin/env python3
"""Whether a window on the X display shows exactly the pixels of a PNG
(a golden image of the headless tests), read from the window itself with
xwd (the root window's image leaves undefined what windows of another
visual show). Rectangles given as X,Y,W,H are left out of the comparison:
what moves on its own, such as the clock.

Usage: screen_matches.py WINDOW GOLDEN.png [X,Y,W,H ...]
Exits 0 when every other pixel matches; else says where the first differs.
       screen_matches.py --save WINDOW FILE.png
Writes what the window shows, to be compared with another window."""

import struct
import subprocess
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path} is not a PNG file")
    at, chunks, header = 8, [], None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        sys.exit(f"{path}: only 8-bit RGB or RGBA PNG files without interlacing are read")
    channels = 4 if colour == 6 else 3
    raw, stride = zlib.decompress(b"".join(chunks)), width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, row = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = row[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                row[i] = (row[i] + left) & 0xFF
            elif kind == 2:
                row[i] = (row[i] + up) & 0xFF
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predictor = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                row[i] = (row[i] + predictor) & 0xFF
        rows.append([tuple(row[x * channels:x * channels + 3]) for x in range(width)])
        previous = row
    return width, height, rows


def read_window(window):
    dump = subprocess.run(["xwd", "-id", window, "-silent"], check=True, capture_output=True).stdout
    fields = struct.unpack(">25I", dump[:100])
    header_size, depth, width, height, byte_order = fields[0], fields[3], fields[4], fields[5], fields[7]
    bits_per_pixel, bytes_per_line, colours = fields[11], fields[12], fields[19]
    if depth != 24 or bits_per_pixel != 32 or byte_order != 0:
        sys.exit("the window is not 24-bit colour in 32-bit pixels, low byte first")
    return width, height, bytes_per_line, dump[header_size + 12 * colours:]


def write_png(path, width, height, stride, pixels):
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            at = y * stride + x * 4
            raw += bytes((pixels[at + 2], pixels[at + 1], pixels[at]))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(bytes(raw))) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--save":
        write_png(sys.argv[3], *read_window(sys.argv[2]))
        return 0
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    window, golden = sys.argv[1], sys.argv[2]
    skipped = [tuple(int(v) for v in r.split(",")) for r in sys.argv[3:]]
    width, height, rows = read_png(golden)
    shown_width, shown_height, stride, pixels = read_window(window)
    if (shown_width, shown_height) != (width, height):
        sys.exit(f"the window is {shown_width}x{shown_height}, the golden image {width}x{height}")
    for y in range(height):
        for x in range(width):
            if any(sx <= x < sx + sw and sy <= y < sy + sh for sx, sy, sw, sh in skipped):
                continue
            at = y * stride + x * 4
            shown = (pixels[at + 2], pixels[at + 1], pixels[at])
            if shown != rows[y][x]:
                sys.exit(f"at {x},{y} of the window the screen shows #{bytes(shown).hex()}, "
                         f"the golden image #{bytes(rows[y][x]).hex()}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
