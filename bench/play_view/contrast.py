#!/usr/bin/env python3
"""Contrast of the obstacles against the lanes and the backdrop, measured on a play screenshot.

    contrast.py SHOT.png CX CY R

CX CY: the ring's centre on the screen (pixels from the top left), R: the rail's radius in
pixels (what `tarvex_play_view --screen WxH` prints as "ring:"). Pixels are sorted by their
distance from the centre: the inner lane (1.80 to 1.96 of the rail's 2 units), the outer lane
(2.04 to 2.20) and the backdrop (beyond the accent halo, 2.45 on, and the centre piece, within
1.35; not the HUD's level line and key row nor the banner). Obstacles are the saturated warm pixels on the track, grouped into connected blobs;
each blob's colour is the median of its pixels. Contrast is WCAG's (L1 + 0.05) / (L2 + 0.05)
of relative luminance; against the backdrop the worst of its 2nd and 98th percentile.
Standard library only (scripts/png_rgb.py reads the PNG).
"""
import colorsys
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from png_rgb import read_png  # noqa: E402


def read_rows(path):
    """The PNG as rows of (r, g, b) tuples."""
    w, h, rgb = read_png(path)
    rows = [[tuple(rgb[(y * w + x) * 3:(y * w + x) * 3 + 3]) for x in range(w)] for y in range(h)]
    return w, h, rows


def lum(rgb):
    def lin(c):
        c /= 255.0
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = rgb
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b)


def ratio(a, b):
    hi, lo = max(a, b), min(a, b)
    return (hi + 0.05) / (lo + 0.05)


def median_rgb(px):
    return tuple(sorted(p[i] for p in px)[len(px) // 2] for i in range(3))


def warm(rgb):
    h, s, v = colorsys.rgb_to_hsv(*(c / 255.0 for c in rgb))
    return s > 0.5 and v > 0.5 and (h < 32 / 360 or h > 330 / 360)


def main():
    path, cx, cy, rail = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
    w, h, rows = read_rows(path)
    unit = rail / 2.0
    # The HUD's level line and key row, and the banner, are not backdrop.
    ui = min(w, h) / 1080.0
    hud_bottom = (340 if h > w else 285) * ui

    def chrome(x, y):
        return (abs(x - w / 2) < 240 * ui and y < hud_bottom) or (abs(x - w / 2) < 160 and y > h - 60)
    inner, outer, back, hazard = [], [], [], set()
    for y in range(h):
        for x in range(w):
            d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5 / unit
            p = rows[y][x]
            if 1.75 <= d <= 2.25 and warm(p):
                hazard.add((x, y))
            elif 1.80 <= d <= 1.96:
                inner.append(p)
            elif 2.04 <= d <= 2.20:
                outer.append(p)
            elif (d >= 2.45 or d <= 1.35) and not chrome(x, y):
                back.append(lum(p))
    # Plain road only: leave out what is on it (rails, keys, the runner, shadows' darkest).
    def road(px):
        ls = sorted(px, key=lum)
        return median_rgb(ls)
    li, lo = lum(road(inner)), lum(road(outer))
    back.sort()
    b_lo, b_hi = back[int(len(back) * 0.02)], back[int(len(back) * 0.98)]
    blobs, left = [], set(hazard)
    while left:
        seed = left.pop()
        todo, blob = [seed], [seed]
        while todo:
            x, y = todo.pop()
            for n in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if n in left:
                    left.remove(n)
                    todo.append(n)
                    blob.append(n)
        if len(blob) >= 60:
            blobs.append(blob)
    print(f"{path}: inner lane L={li:.3f}, outer lane L={lo:.3f}, backdrop L {b_lo:.3f}..{b_hi:.3f}")
    least = None
    for blob in sorted(blobs, key=lambda b: (min(p[1] for p in b))):
        c = median_rgb([rows[y][x] for x, y in blob])
        L = lum(c)
        worst_back = min(ratio(L, b_lo), ratio(L, b_hi))
        r = (ratio(L, li), ratio(L, lo), worst_back)
        least = min(r) if least is None else min(least, min(r))
        x0 = min(p[0] for p in blob); y0 = min(p[1] for p in blob)
        print(f"  obstacle at {x0},{y0} ({len(blob)} px) #{c[0]:02X}{c[1]:02X}{c[2]:02X} L={L:.3f}: "
              f"inner {r[0]:.2f}:1  outer {r[1]:.2f}:1  backdrop {r[2]:.2f}:1")
    if least is not None:
        print(f"  least {least:.2f}:1")


if __name__ == "__main__":
    main()
