#!/usr/bin/env python3
"""Composes window screenshots into one contact sheet and measures how they change.

    contact_sheet.py OUT.png COLUMNS FRAME.png [FRAME.png ...]

Lays the frames out in COLUMNS columns, each scaled down to half size, in order, on a dark
sheet, and prints for each frame after the first the number of pixels of the lower half of
the screen that differ from the frame before (any channel by more than 8 of 255). Only the
standard library: PNG is read and written by png_rgb.py (zlib).
"""
import sys

from png_rgb import read_png, write_png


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
