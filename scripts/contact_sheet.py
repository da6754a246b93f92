#!/usr/bin/env python3
"""Composes window screenshots into one contact sheet and measures how they change.

    contact_sheet.py OUT.png COLUMNS FRAME.png [FRAME.png ...]

Lays the frames out in COLUMNS columns, each scaled down to half size, in order, on a dark
sheet, and prints for each frame after the first the number of pixels of the lower half of
the screen that differ from the frame before (any channel by more than 8 of 255). Only the
standard library: PNG is read and written with zlib (8-bit RGB and RGBA, every filter type).
"""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"contact_sheet: {path}: not a PNG file")
    pos, idat, width, height, kind = 8, b"", 0, 0, 0
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        tag, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if tag == b"IHDR":
            width, height, depth, kind, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or kind not in (2, 6) or interlace:
                sys.exit(f"contact_sheet: {path}: only 8-bit RGB/RGBA, not interlaced")
        elif tag == b"IDAT":
            idat += body
        elif tag == b"IEND":
            break
    bpp = 3 if kind == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * bpp
    out = bytearray(height * width * 3)
    prev = bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
        row = out[y * width * 3:(y + 1) * width * 3]
        if bpp == 3:
            row[:] = line
        else:
            row[0::3], row[1::3], row[2::3] = line[0::4], line[1::4], line[2::4]
        out[y * width * 3:(y + 1) * width * 3] = row
    return width, height, out


def write_png(path, width, height, rgb):
    raw = b"".join(b"\x00" + bytes(rgb[y * width * 3:(y + 1) * width * 3]) for y in range(height))

    def chunk(tag, body):
        return struct.pack(">I", len(body)) + tag + body + struct.pack(">I", zlib.crc32(tag + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        f.write(chunk(b"IEND", b""))


def changed_lower_half(a, b, width, height):
    count = 0
    for y in range(height // 2, height):
        ra = a[y * width * 3:(y + 1) * width * 3]
        rb = b[y * width * 3:(y + 1) * width * 3]
        if ra == rb:
            continue
        for x in range(width):
            i = x * 3
            if abs(ra[i] - rb[i]) > 8 or abs(ra[i + 1] - rb[i + 1]) > 8 or abs(ra[i + 2] - rb[i + 2]) > 8:
                count += 1
    return count


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    out, columns, files = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
    frames = [read_png(f) for f in files]
    w, h = frames[0][0], frames[0][1]
    for f, (fw, fh, _) in zip(files, frames):
        if (fw, fh) != (w, h):
            sys.exit(f"contact_sheet: {f}: {fw}x{fh}, the first frame is {w}x{h}")
    for i in range(1, len(frames)):
        n = changed_lower_half(frames[i - 1][2], frames[i][2], w, h)
        print(f"{files[i]}\t{n}\tpixels of the lower half changed since the frame before")
    tw, th, gap = w // 2, h // 2, 6
    rows = (len(frames) + columns - 1) // columns
    sw, sh = columns * tw + (columns + 1) * gap, rows * th + (rows + 1) * gap
    sheet = bytearray(bytes((24, 22, 40)) * (sw * sh))
    for k, (_, _, px) in enumerate(frames):
        ox, oy = gap + (k % columns) * (tw + gap), gap + (k // columns) * (th + gap)
        for y in range(th):
            src = px[(2 * y) * w * 3:(2 * y + 1) * w * 3]
            row = bytearray(tw * 3)
            row[0::3], row[1::3], row[2::3] = src[0::6][:tw], src[1::6][:tw], src[2::6][:tw]
            start = ((oy + y) * sw + ox) * 3
            sheet[start:start + tw * 3] = row
    write_png(out, sw, sh, sheet)


if __name__ == "__main__":
    main()
