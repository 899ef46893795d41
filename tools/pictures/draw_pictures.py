#!/usr/bin/python3
"""Draws every picture the program's windows use into layouts/bitmaps/.

Run with the system Python (it needs python3-pil):
    /usr/bin/python3 tools/pictures/draw_pictures.py
The output is deterministic: no randomness, no dependence on the clock, and
palette pictures get their palette in a fixed order, so re-running the script
on a clean tree leaves git with nothing to commit.

Small pictures are pixel art on a character grid: every character is one
colour of the shared palette below, '.' leaves a pixel untouched.  The
transparent colour of a picture is the key colour (magenta): the program
takes a picture's lower-left pixel (or its top-left one for the menu band
pictures) as the colour to leave out, so the key fills the whole background
and never appears inside a symbol.  Shapes get their 1-pixel dark outline
added automatically, which keeps one look across all of them.
"""

import math
import os
import sys

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(REPO, "layouts", "bitmaps")

# --------------------------------------------------------------------------
# Shared palette.  'M' is the transparent key; it must stay out of symbols.
# Dark colours (outline, navy, maroon, dark green, dark grey, dark brown) are
# the ones a disabled menu entry shows embossed, so every symbol keeps a dark
# outline that still reads in that state.
PALETTE = [
    ("M", (255, 0, 255)),   # transparent key
    ("k", (0, 0, 0)),       # outline
    ("K", (64, 64, 64)),
    ("G", (128, 128, 128)),
    ("g", (192, 192, 192)),
    ("w", (255, 255, 255)),
    ("R", (128, 0, 0)),
    ("r", (224, 40, 32)),
    ("o", (255, 140, 0)),
    ("y", (255, 216, 0)),
    ("Y", (176, 128, 0)),
    ("s", (255, 244, 160)),
    ("E", (0, 112, 0)),
    ("e", (48, 176, 64)),
    ("f", (144, 224, 144)),
    ("B", (0, 0, 128)),
    ("b", (32, 96, 216)),
    ("l", (160, 200, 255)),
    ("c", (0, 176, 200)),
    ("P", (112, 48, 160)),
    ("n", (168, 104, 48)),
    ("N", (96, 56, 16)),
]
RGB = dict(PALETTE)
ORDER = [c for c, _ in PALETTE]
KEY = "M"


class Pic:
    """A small picture as a grid of palette characters."""

    def __init__(self, w, h, bg=KEY):
        self.w, self.h = w, h
        self.px = [[bg] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h and c != ".":
            self.px[y][x] = c

    def get(self, x, y):
        return self.px[y][x]

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def hline(self, x0, x1, y, c):
        self.rect(x0, y, x1, y, c)

    def vline(self, x, y0, y1, c):
        self.rect(x, y0, x, y1, c)

    def frame(self, x0, y0, x1, y1, c):
        self.hline(x0, x1, y0, c)
        self.hline(x0, x1, y1, c)
        self.vline(x0, y0, y1, c)
        self.vline(x1, y0, y1, c)

    def box(self, x0, y0, x1, y1, fill, out="k"):
        self.rect(x0, y0, x1, y1, fill)
        self.frame(x0, y0, x1, y1, out)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, c)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def sprite(self, art, x, y, recolor=None):
        for j, row in enumerate(art):
            for i, c in enumerate(row):
                if recolor:
                    c = recolor.get(c, c)
                self.set(x + i, y + j, c)

    def shape(self, draw, fill, out="k"):
        """Fill what `draw` paints on a mask and ring it with a 1-pixel outline."""
        mask = Image.new("L", (self.w, self.h), 0)
        draw(ImageDraw.Draw(mask))
        inside = {(x, y) for y in range(self.h) for x in range(self.w) if mask.getpixel((x, y)) >= 128}
        ring = set()
        for (x, y) in inside:
            for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if (nx, ny) not in inside:
                    ring.add((nx, ny))
        for (x, y) in inside:
            self.set(x, y, fill)
        if out:
            for (x, y) in ring:
                self.set(x, y, out)

    def copy(self):
        p = Pic(self.w, self.h)
        p.px = [row[:] for row in self.px]
        return p

    def colours(self):
        return {c for row in self.px for c in row}

    def image(self, transparent_key=False):
        """Palette image holding only the colours used, in palette order."""
        used = [c for c in ORDER if c in self.colours()]
        index = {c: i for i, c in enumerate(used)}
        im = Image.new("P", (self.w, self.h))
        pal = []
        for c in used:
            pal.extend(RGB[c])
        im.putpalette(pal)
        im.putdata([index[c] for row in self.px for c in row])
        if transparent_key and KEY in index:
            im.info["transparency"] = index[KEY]
        return im

    def rgb(self, bg=None):
        """RGB image; the key becomes `bg` when given."""
        im = Image.new("RGB", (self.w, self.h))
        im.putdata([bg if (bg is not None and c == KEY) else RGB[c] for row in self.px for c in row])
        return im


def art(text):
    rows = [r.strip() for r in text.strip().split("\n")]
    width = max(len(r) for r in rows)
    for r in rows:
        if len(r) != width:
            raise ValueError("ragged sprite row %r" % r)
    return rows


def mirror(rows):
    return [r[::-1] for r in rows]


def flip(rows):
    return rows[::-1]


def transpose(rows):
    return ["".join(r[i] for r in rows) for i in range(len(rows[0]))]


# --------------------------------------------------------------------------
# Sprites

STAR = art("""
...k...
..kyk..
.kyyyk.
kyywyyk
.kyyyk.
..kyk..
...k...
""")

ARROW_R = art("""
....k....
....kk...
kkkkkek..
keeeeeek.
keeeeeeek
keeeeeek.
kkkkkek..
....kk...
....k....
""")

ARROW_R_SMALL = art("""
...k...
...kk..
kkkkek.
keeeeek
kkkkek.
...kk..
...k...
""")

LETTER_B = art("""
kkkkkkk..
.kkk..kk.
.kkk..kkk
.kkk..kk.
.kkkkkk..
.kkk..kk.
.kkk..kkk
.kkk..kkk
.kkk..kk.
kkkkkkk..
""")

LETTER_I = art("""
...kkkkk
....kkk.
....kk..
...kkk..
...kk...
..kkk...
..kk....
.kkk....
.kk.....
kkkkk...
""")

LETTER_U = art("""
kkkk.kkkk
.kk...kk.
.kk...kk.
.kk...kk.
.kk...kk.
.kk...kk.
.kk...kk.
..kkkkk..
.........
kkkkkkkkk
""")

LETTER_A = art("""
....k....
...kkk...
...kkk...
..kk.kk..
..kk.kk..
.kkkkkkk.
.kk...kk.
kk.....kk
kk.....kk
""")

LETTER_A_SMALL = art("""
..k..
.kk..
.k.k.
kkkk.
k...k
""")

MAGNIFIER = art("""
..kkkk.....
.kwwllk....
kwlllllk...
kwlllllk...
klllllgk...
klllllgk...
.klllggk...
..kkkkkkk..
.......kNk.
........kNk
.........kk
""")

MAGNIFIER_SMALL = art("""
.kkk...
kwllk..
kllgk..
kllgk..
.kkkkk.
....kNk
.....kk
""")

def _pencil(n=7):
    """Diagonal pencil, eraser at the top right, point at the bottom left."""
    w = n + 3
    rows = [["."] * w for _ in range(n + 1)]
    for r in range(n):
        start = n - 1 - r
        body = "krrk" if r == 0 else ("kssk" if r == n - 2 else ("kK" if r == n - 1 else "kyYk"))
        for i, c in enumerate(body):
            rows[r + 1][start + i] = c
    rows[0][n] = "k"
    rows[0][n + 1] = "k"
    return ["".join(r) for r in rows]


PENCIL = _pencil()

SCISSORS = art("""
..k.....k.
..kk...kk.
...kk.kk..
....kkk...
.....k....
....kGk...
..kkk.kkk.
.krrk.krrk
.kr.k.k.rk
..kk...kk.
""")

CHECK = art("""
.......kk
......kk.
k....kk..
kk..kk...
.kkkk....
..kk.....
""")

QUESTION = art("""
.kkkk.
kk..kk
....kk
...kk.
..kk..
..kk..
......
..kk..
""")

CLOCK_HANDS = art("""
..k..
..k..
..kkk
.....
""")


# --------------------------------------------------------------------------
# Building blocks (coordinates include the outline)

def page(p, x0, y0, x1, y1, fill="w", fold=3, lines=(), lc="G", margin=2):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            if fold and x > x1 - fold + (y - y0):
                continue
            edge = x in (x0, x1) or y in (y0, y1) or (fold and x == x1 - fold + (y - y0))
            p.set(x, y, "k" if edge else fill)
    if fold:
        for i in range(fold + 1):
            p.set(x1 - fold, y0 + i, "k")
            p.set(x1 - fold + i, y0 + fold, "k")
        for y in range(y0 + 1, y0 + fold):
            for x in range(x1 - fold + 1, x1):
                if x < x1 - fold + (y - y0):
                    p.set(x, y, "g")
    for y in lines:
        right = x1 - margin
        if fold and y < y0 + fold + 1:
            right = x1 - fold - 2
        p.hline(x0 + margin, right, y, lc)


def folder(p, x0, y0, x1, y1, fill="y", light="s"):
    p.hline(x0 + 1, x0 + 5, y0, "k")
    p.set(x0, y0 + 1, "k")
    p.set(x0 + 6, y0 + 1, "k")
    p.hline(x0 + 1, x0 + 5, y0 + 1, fill)
    p.box(x0, y0 + 2, x1, y1, fill)
    p.hline(x0 + 1, x1 - 1, y0 + 3, light)
    p.vline(x0 + 1, y0 + 3, y1 - 1, light)


def open_folder(p, x0, y0, x1, y1):
    folder(p, x0, y0, x1 - 2, y1, fill="Y", light="y")
    top = y0 + 5
    p.shape(lambda d: d.polygon([(x0 + 1, y1 - 1), (x0 + 3, top + 1), (x1 - 1, top + 1), (x1 - 3, y1 - 1)], fill=255), "y")


def envelope(p, x0, y0, x1, y1, fill="w", flap="k", opened=False):
    if opened:
        mid = (x0 + x1) // 2
        p.shape(lambda d: d.polygon([(x0 + 1, y0 + 4), (mid, y0 - 0), (x1 - 1 - (x1 - x0 + 1) % 2, y0 + 4)], fill=255), "s")
        p.box(x0, y0 + 4, x1, y1, fill)
        n = (x1 - x0) // 2
        for i in range(n):
            if y1 - 1 - i <= y0 + 4:
                break
            p.set(x0 + 1 + i, y1 - 1 - i, "G")
            p.set(x1 - 1 - i, y1 - 1 - i, "G")
        return
    p.box(x0, y0, x1, y1, fill)
    for i in range((x1 - x0) // 2):
        y = y0 + 1 + i
        if y >= y1:
            break
        p.set(x0 + 1 + i, y, flap)
        p.set(x1 - 1 - i, y, flap)


def circle(p, x0, y0, x1, y1, fill, out="k"):
    p.shape(lambda d: d.ellipse([x0 + 1, y0 + 1, x1 - 1, y1 - 1], fill=255), fill, out)


def clock(p, x0, y0, size, face="w"):
    x1, y1 = x0 + size - 1, y0 + size - 1
    circle(p, x0, y0, x1, y1, face)
    cx, cy = (x0 + x1) // 2, (y0 + y1) // 2
    r = size // 2 - 2
    for dx, dy in ((0, -r), (r, 0), (0, r), (-r, 0)):
        p.set(cx + dx, cy + dy, "G")
    p.vline(cx, cy - r + 1, cy, "k")
    p.hline(cx, cx + max(1, r - 2), cy, "k")
    p.set(cx, cy, "r")


def calendar(p, x0, y0, x1, y1, top="r"):
    p.box(x0, y0 + 1, x1, y1, "w")
    p.rect(x0 + 1, y0 + 2, x1 - 1, y0 + 3, top)
    p.hline(x0 + 1, x1 - 1, y0 + 4, "k")
    for x in range(x0 + 2, x1 - 1, 2):
        p.set(x, y0, "k")
        p.set(x, y0 + 1, "G")
    for y in range(y0 + 6, y1, 2):
        for x in range(x0 + 2, x1 - 1, 2):
            p.set(x, y, "G")
    p.set(x1 - 3, y1 - 2 - ((y1 - y0) % 2), "r")


def magnifier(p, x, y, small=False):
    p.sprite(MAGNIFIER_SMALL if small else MAGNIFIER, x, y)


def star(p, x, y):
    p.sprite(STAR, x, y)


def arrow(p, x, y, direction="right", fill="e", small=False):
    a = ARROW_R_SMALL if small else ARROW_R
    if direction == "left":
        a = mirror(a)
    elif direction == "down":
        a = transpose(a)
    elif direction == "up":
        a = flip(transpose(a))
    p.sprite(a, x, y, {"e": fill})


def window(p, x0, y0, x1, y1, title="b", body="w", bar=2):
    p.box(x0, y0, x1, y1, body)
    p.rect(x0 + 1, y0 + 1, x1 - 1, y0 + bar, title)
    p.hline(x0 + 1, x1 - 1, y0 + bar + 1, "k")


def printer(p, x0, y0, paper_lines=True):
    """16 wide, 13 high."""
    page(p, x0 + 3, y0, x0 + 12, y0 + 6, fold=0, lines=(y0 + 2, y0 + 4) if paper_lines else ())
    p.box(x0, y0 + 5, x0 + 15, y0 + 11, "g")
    p.hline(x0 + 1, x0 + 14, y0 + 6, "w")
    p.hline(x0 + 1, x0 + 14, y0 + 10, "G")
    p.set(x0 + 13, y0 + 8, "e")
    p.set(x0 + 12, y0 + 8, "E")
    p.box(x0 + 3, y0 + 9, x0 + 12, y0 + 12, "w")
    p.hline(x0 + 4, x0 + 11, y0 + 11, "g")


def floppy(p, x0, y0, size=14, body="b"):
    x1, y1 = x0 + size - 1, y0 + size - 1
    p.box(x0, y0, x1, y1, body)
    p.set(x1, y0, KEY if p.get(x1, y0) == "k" else p.get(x1, y0))
    p.set(x1 - 1, y0 + 1, "k")
    p.set(x1, y0 + 1, "k")
    p.box(x0 + 2, y0, x1 - 3, y0 + size // 2 - 1, "w")
    for y in range(y0 + 2, y0 + size // 2 - 1, 2):
        p.hline(x0 + 3, x1 - 4, y, "l")
    p.box(x0 + 3, y1 - 4, x1 - 3, y1, "g")
    p.vline(x0 + 5, y1 - 3, y1 - 1, "B")
    p.vline(x0 + 6, y1 - 3, y1 - 1, "B")


def book(p, x0, y0, x1, y1, cover="b", spine="B", emblem="y"):
    p.box(x0, y0, x1, y1, cover)
    p.vline(x0 + 1, y0 + 1, y1 - 1, spine)
    p.vline(x0 + 2, y0 + 1, y1 - 1, "k")
    p.hline(x0 + 3, x1 - 1, y1 - 1, "w")
    p.hline(x0 + 3, x1, y1, "k")
    p.set(x1, y1 - 1, "k")
    if emblem:
        mx = (x0 + 3 + x1) // 2
        p.hline(mx - 2, mx + 1, y0 + 3, emblem)
        p.hline(mx - 2, mx + 1, y0 + 5, emblem)


def clipboard(p, x0, y0, x1, y1, lines=True):
    p.box(x0, y0 + 1, x1, y1, "n")
    p.box(x0 + 2, y0 + 3, x1 - 2, y1 - 1, "w")
    mx = (x0 + x1) // 2
    p.box(mx - 2, y0, mx + 2 - ((x1 - x0) % 2 == 0), y0 + 3, "g")
    if lines:
        for y in range(y0 + 5, y1 - 1, 2):
            p.hline(x0 + 4, x1 - 4, y, "G")


def globe(p, x0, y0, size):
    x1, y1 = x0 + size - 1, y0 + size - 1
    circle(p, x0, y0, x1, y1, "l")
    cx, cy = (x0 + x1) // 2, (y0 + y1) // 2
    inner = {(x, y) for y in range(y0, y1 + 1) for x in range(x0, x1 + 1) if p.get(x, y) == "l"}
    # meridians and parallels in blue make it read as a globe at 16 pixels
    grid = Pic(p.w, p.h)
    grid.shape(lambda d: d.ellipse([cx - size // 5, y0, cx + size // 5, y1], outline=255), "b", None)
    for (x, y) in inner:
        if grid.get(x, y) == "b" or x == cx or y == cy or y == y0 + size // 4 + 1 or y == y1 - size // 4 - 1:
            p.set(x, y, "b")


def lines_block(p, x0, x1, ys, c="k"):
    for y in ys:
        p.hline(x0, x1, y, c)


def note(p, x0, y0, x1, y1):
    p.box(x0, y0, x1, y1, "s")
    p.rect(x0 + 1, y0 + 1, x1 - 1, y0 + 2, "y")
    p.hline(x0 + 1, x1 - 1, y0 + 3, "Y")
    for y in range(y0 + 5, y1 - 1, 2):
        p.hline(x0 + 2, x1 - 2, y, "Y")


def binoculars(p, x0, y0):
    """15 wide, 12 high."""
    b = art("""
    .kkkk...kkkk...
    .kGGk...kGGk...
    .kGGkkkkkGGk...
    kkkkkGGGkkkkk..
    kKKKkGkGkKKKk..
    kKKKkkkkkKKKk..
    kKKKk...kKKKk..
    kkkkk...kkkkk..
    klllk...klllk..
    kwllk...kwllk..
    kllbk...kllbk..
    .kkk.....kkk...
    """)
    p.sprite(b, x0, y0)


def house(p, x0, y0):
    """15 wide, 14 high."""
    p.shape(lambda d: d.polygon([(x0 + 7, y0 + 1), (x0 + 13, y0 + 7), (x0 + 1, y0 + 7)], fill=255), "r", "k")
    p.box(x0 + 2, y0 + 7, x0 + 12, y0 + 13, "s")
    p.box(x0 + 6, y0 + 9, x0 + 9, y0 + 13, "n")
    p.box(x0 + 3, y0 + 9, x0 + 5, y0 + 11, "l")
    p.hline(x0 + 1, x0 + 13, y0 + 7, "k")
    p.box(x0 + 10, y0 + 2, x0 + 11, y0 + 5, "R")


def curved_arrow(p, direction="left", fill="b"):
    """U-turn arrow filling most of a 16 x 16 square."""
    pic = Pic(16, 16)
    pic.shape(lambda d: d.arc([3, 3, 14, 13], 270, 90, fill=255, width=3), fill)
    pic.shape(lambda d: d.rectangle([6, 3, 8, 5], fill=255), fill)
    pic.shape(lambda d: d.polygon([(1, 4), (6, -1), (6, 9)], fill=255), fill)
    # re-join the shaft and the head, which the outline pass separated
    for y in range(3, 6):
        for x in range(5, 10):
            if pic.get(x, y) == "k":
                pic.set(x, y, fill)
    pic.hline(7, 9, 2, "k")
    if direction == "right":
        pic.px = [row[::-1] for row in pic.px]
    for y in range(16):
        for x in range(16):
            if pic.get(x, y) != KEY:
                p.set(x, y, pic.get(x, y))


def circle_arrows(p, x0, y0, size, fill="e"):
    """Two arrows chasing each other round a circle."""
    x1, y1 = x0 + size - 1, y0 + size - 1
    w = 2 if size < 14 else 3
    p.shape(lambda d: d.arc([x0 + 1, y0 + 1, x1 - 1, y1 - 1], 200, 340, fill=255, width=w), fill)
    p.shape(lambda d: d.arc([x0 + 1, y0 + 1, x1 - 1, y1 - 1], 20, 160, fill=255, width=w), fill)
    # heads: one at the top right pointing down, one at the bottom left pointing up
    p.shape(lambda d: d.polygon([(x1 - 4, y0 + size // 2 - 3), (x1, y0 + size // 2 - 3), (x1 - 2, y0 + size // 2)], fill=255), fill)
    p.shape(lambda d: d.polygon([(x0, y1 - size // 2 + 3), (x0 + 4, y1 - size // 2 + 3), (x0 + 2, y1 - size // 2)], fill=255), fill)


def loop_arrow(p, x0, y0, size, fill="e"):
    """A ring of arrow running clockwise, its head at the top pointing right."""
    x1, y1 = x0 + size - 1, y0 + size - 1
    w = 2 if size < 14 else 3
    h = 3 if size < 14 else 4
    top = y0 + h - w // 2 - 1
    cx = (x0 + x1) // 2
    ring_y = top + 1 + w // 2

    def draw(d):
        d.ellipse([x0 + 1, top + 1, x1 - 1, y1 - 1], fill=255)
        d.ellipse([x0 + 1 + w, top + 1 + w, x1 - 1 - w, y1 - 1 - w], fill=0)
        d.pieslice([x0 - 4, top - 4, x1 + 4, y1 + 4], 270, 345, fill=0)
        d.polygon([(cx, ring_y - h), (cx, ring_y + h), (cx + h, ring_y)], fill=255)
    p.shape(draw, fill)


def text_lines(p, spec, c="k"):
    """spec: list of (y, x0, x1)."""
    for y, a, b in spec:
        p.hline(a, b, y, c)


def pic_with(fn):
    p = Pic(16, 16)
    fn(p)
    return p


# --------------------------------------------------------------------------
# The MNU_ pictures: a symbol for the command each name spells.

def mnu_pictures():
    P = {}

    def add(name):
        def deco(fn):
            P[name] = pic_with(fn)
            return fn
        return deco

    @add("ADDRESSBOOK")
    def _(p):
        book(p, 1, 1, 13, 14, cover="r", spine="R", emblem=None)
        for y in (3, 6, 9):
            p.rect(14, y, 14, y + 1, ["y", "e", "b"][(y // 3) - 1])
            p.set(15, y, "k"); p.set(15, y + 1, "k"); p.set(14, y - 1, "k"); p.set(14, y + 2, "k")
        p.box(4, 3, 12, 11, "w")
        person = art("""
        ..kkk..
        .ksssk.
        .ksssk.
        ..kkk..
        .kbbbk.
        kbbbbbk
        kbbbbbk
        """)
        p.sprite(person, 5, 4)

    @add("ALIGNCENTER")
    def _(p):
        text_lines(p, [(2, 1, 14), (5, 4, 11), (8, 1, 14), (11, 4, 11), (14, 2, 13)])

    @add("ALIGNLEFT")
    def _(p):
        text_lines(p, [(2, 1, 14), (5, 1, 9), (8, 1, 14), (11, 1, 9), (14, 1, 12)])

    @add("ALIGNRIGHT")
    def _(p):
        text_lines(p, [(2, 1, 14), (5, 6, 14), (8, 1, 14), (11, 6, 14), (14, 3, 14)])

    @add("JUSTIFY")
    def _(p):
        text_lines(p, [(2, 1, 14), (5, 1, 14), (8, 1, 14), (11, 1, 14), (14, 1, 8)])

    @add("AUTOPREVIEW")
    def _(p):
        window(p, 0, 1, 15, 14)
        for y in (5, 7):
            p.hline(2, 13, y, "G")
        p.hline(1, 14, 8, "k")
        p.rect(1, 9, 14, 13, "s")
        for y in (10, 12):
            p.hline(2, 11, y, "Y")

    @add("BOLD")
    def _(p):
        p.sprite(LETTER_B, 3, 3)

    @add("ITALIC")
    def _(p):
        p.sprite(LETTER_I, 4, 3)

    @add("UNDERLINE")
    def _(p):
        p.sprite(LETTER_U, 3, 2)

    @add("BOOKMARKS")
    def _(p):
        book(p, 1, 1, 13, 14, cover="b", spine="B")
        p.rect(9, 0, 11, 8, "r")
        p.vline(8, 0, 8, "k"); p.vline(12, 0, 8, "k"); p.hline(8, 12, 0, "k")
        p.set(10, 8, "k"); p.set(9, 9, "k"); p.set(11, 9, "k"); p.set(10, 7, "k")
        p.set(9, 8, "r"); p.set(11, 8, "r")

    @add("BULLETS")
    def _(p):
        for y in (2, 7, 12):
            p.box(1, y, 3, y + 2, "b")
            p.hline(6, 14, y + 1, "k")

    @add("NUMBERING")
    def _(p):
        one = art("""
        .k.
        kk.
        .k.
        .k.
        kkk
        """)
        two = art("""
        kk.
        ..k
        .k.
        k..
        kkk
        """)
        three = art("""
        kk.
        ..k
        .k.
        ..k
        kk.
        """)
        for y, a in ((0, one), (5, two), (10, three)):
            p.sprite(a, 1, y + 1, {"k": "B"})
            p.hline(6, 14, y + 3, "k")

    @add("CASCADE")
    def _(p):
        window(p, 0, 0, 10, 8, bar=1)
        window(p, 3, 3, 13, 11, bar=1)
        window(p, 5, 6, 15, 15, bar=1, title="b")

    @add("TILE")
    def _(p):
        for x0, y0 in ((1, 1), (8, 1), (1, 8), (8, 8)):
            window(p, x0, y0, x0 + 6, y0 + 6, bar=1)

    @add("SPLITWINDOW")
    def _(p):
        window(p, 0, 1, 15, 14)
        p.hline(1, 14, 8, "k")
        p.hline(1, 14, 9, "g")
        for y in (5, 11, 13):
            p.hline(2, 12, y, "G")
        p.rect(2, 6, 9, 6, "G")

    @add("CONTENTS")
    def _(p):
        book(p, 2, 1, 14, 14, cover="P", spine="k")

    @add("CONTENTSANDINDEX")
    def _(p):
        book(p, 0, 1, 10, 14, cover="P", spine="k", emblem=None)
        page(p, 7, 3, 15, 15, fold=0, lines=(5, 7, 9, 11, 13), margin=2)
        p.set(4, 4, "y"); p.set(5, 4, "y"); p.set(4, 6, "y"); p.set(5, 6, "y")

    @add("COPY")
    def _(p):
        page(p, 0, 0, 9, 11, lines=(4, 6, 8), fold=3)
        page(p, 5, 4, 15, 15, lines=(8, 10, 12), fold=3, fill="w")

    @add("CUT")
    def _(p):
        p.sprite(SCISSORS, 3, 3)

    @add("PASTE")
    def _(p):
        clipboard(p, 0, 0, 11, 14, lines=False)
        page(p, 6, 5, 15, 15, lines=(9, 11, 13), fold=3)

    @add("DELETE")
    def _(p):
        x = art("""
        kk.........kk
        krk.......krk
        .krk.....krk.
        ..krk...krk..
        ...krk.krk...
        ....krkrk....
        .....krk.....
        ....krkrk....
        ...krk.krk...
        ..krk...krk..
        .krk.....krk.
        krk.......krk
        kk.........kk
        """)
        p.sprite(x, 1, 1)

    @add("DATE")
    def _(p):
        calendar(p, 1, 0, 14, 15)
        p.box(6, 8, 8, 10, "y")

    @add("SETDATE")
    def _(p):
        calendar(p, 0, 0, 12, 14)
        p.sprite(PENCIL, 7, 7)

    @add("TIME")
    def _(p):
        clock(p, 0, 0, 16)

    @add("SETTIME")
    def _(p):
        clock(p, 0, 0, 14)
        p.sprite(PENCIL, 7, 7)

    @add("DATEANDTIME")
    def _(p):
        calendar(p, 0, 0, 11, 12)
        clock(p, 6, 6, 10)

    @add("DATETIME")
    def _(p):
        calendar(p, 5, 4, 15, 15, top="b")
        clock(p, 0, 0, 10)

    @add("DECREASEINDENT")
    def _(p):
        text_lines(p, [(1, 1, 14), (4, 7, 14), (7, 7, 14), (10, 7, 14), (13, 1, 14)])
        arrow(p, 0, 3, "left", "b", small=True)

    @add("UNINDENT")
    def _(p):
        text_lines(p, [(1, 1, 14), (4, 1, 10), (7, 1, 10), (10, 1, 10), (13, 1, 14)])
        arrow(p, 9, 3, "left", "b", small=True)

    @add("INCREASEINDENT")
    def _(p):
        text_lines(p, [(1, 1, 14), (4, 8, 14), (7, 8, 14), (10, 8, 14), (13, 1, 14)])
        arrow(p, 0, 3, "right", "b", small=True)

    @add("INDENT")
    def _(p):
        text_lines(p, [(1, 1, 14), (4, 5, 14), (7, 5, 14), (10, 5, 14), (13, 5, 14)])
        p.vline(2, 3, 11, "G")
        arrow(p, 0, 4, "right", "e", small=True)

    @add("FIND")
    def _(p):
        binoculars(p, 1, 2)

    @add("FINDNEXT")
    def _(p):
        binoculars(p, 0, 0)
        arrow(p, 9, 9, "right", "e", small=True)

    @add("REPLACE")
    def _(p):
        page(p, 0, 0, 10, 13, lines=(4, 6, 8, 10))
        p.hline(2, 7, 6, "r")
        p.sprite(PENCIL, 6, 6)

    @add("FONT")
    def _(p):
        p.sprite(LETTER_A, 3, 1, {"k": "B"})
        p.rect(2, 12, 13, 14, "r")
        p.frame(1, 11, 14, 15, "k")

    @add("SETFONT")
    def _(p):
        p.sprite(LETTER_A, 0, 2, {"k": "B"})
        p.sprite(PENCIL, 8, 8)

    @add("FONTSIZE")
    def _(p):
        p.sprite(LETTER_A, 0, 5, {"k": "B"})
        p.sprite(LETTER_A_SMALL, 10, 9, {"k": "B"})
        arrow(p, 9, 0, "up", "e", small=True)

    @add("FONTSTYLE")
    def _(p):
        p.sprite(LETTER_A, 0, 3, {"k": "B"})
        i = art("""
        ..kkk
        ..k..
        .k...
        .k...
        kkk..
        """)
        p.sprite(i, 10, 7, {"k": "r"})
        p.hline(0, 15, 14, "k")

    @add("FULLSCREEN")
    def _(p):
        p.box(0, 1, 15, 12, "l")
        p.rect(1, 2, 14, 11, "b")
        p.box(5, 12, 10, 14, "g")
        p.hline(3, 12, 15, "k")
        for x, y, dx, dy in ((3, 4, 1, 1), (12, 4, -1, 1), (3, 9, 1, -1), (12, 9, -1, -1)):
            p.set(x, y, "w"); p.set(x + dx, y, "w"); p.set(x, y + dy, "w")
        p.set(7, 6, "w"); p.set(8, 7, "w"); p.set(8, 6, "w"); p.set(7, 7, "w")

    @add("GOTOBOOKMARK")
    def _(p):
        page(p, 3, 0, 13, 15, fold=0, lines=(9, 11, 13))
        p.rect(6, 0, 8, 6, "r")
        p.vline(5, 0, 7, "k"); p.vline(9, 0, 7, "k")
        p.set(7, 6, "k"); p.set(6, 7, "k"); p.set(8, 7, "k")
        arrow(p, 0, 8, "right", "e", small=True)

    @add("SETBOOKMARK")
    def _(p):
        page(p, 2, 0, 12, 15, fold=0, lines=(9, 11, 13))
        p.rect(5, 0, 7, 6, "r")
        p.vline(4, 0, 7, "k"); p.vline(8, 0, 7, "k")
        p.set(6, 6, "k"); p.set(5, 7, "k"); p.set(7, 7, "k")
        star(p, 9, 0)

    @add("HELP")
    def _(p):
        circle(p, 0, 0, 15, 15, "b")
        p.sprite(QUESTION, 5, 4, {"k": "w"})

    @add("WHATSTHIS")
    def _(p):
        pointer = art("""
        k.......
        kk......
        kwk.....
        kwwk....
        kwwwk...
        kwwwwk..
        kwwwwwk.
        kwwwwwwk
        kwwwkkkk
        kwkwk...
        kk.kwk..
        k..kwk..
        ....kwk.
        ....kk..
        """)
        p.sprite(pointer, 0, 1)
        p.sprite(QUESTION, 9, 2, {"k": "b"})

    @add("HOME")
    def _(p):
        house(p, 0, 1)

    @add("HYPERLINK")
    def _(p):
        globe(p, 1, 0, 12)
        ring = art("""
        .kkkkk.
        kgggggk
        kgk.kgk
        kGGGGGk
        .kkkkk.
        """)
        p.sprite(ring, 3, 11)
        p.sprite(ring, 8, 11)
        p.set(9, 12, "g"); p.set(9, 14, "G")

    @add("SEARCHTHEWEB")
    def _(p):
        globe(p, 0, 0, 12)
        magnifier(p, 5, 5)

    @add("MARKASREAD")
    def _(p):
        envelope(p, 0, 2, 15, 14, opened=True)
        page(p, 4, 0, 11, 7, fold=0, lines=(2, 4))
        p.line(1, 7, 7, 12, "k")
        p.line(14, 7, 8, 12, "k")

    @add("MARKASUNREAD")
    def _(p):
        envelope(p, 0, 3, 15, 13, fill="s")
        p.box(12, 0, 15, 3, "b")

    @add("NEWMAIL")
    def _(p):
        envelope(p, 0, 5, 14, 14)
        star(p, 9, 0)

    @add("NEWMAILMESSAGE")
    def _(p):
        page(p, 1, 0, 11, 12, lines=(4, 6, 8, 10))
        envelope(p, 4, 8, 15, 15, fill="s")
        star(p, 9, 0)

    @add("SENDMAIL")
    def _(p):
        envelope(p, 0, 1, 12, 10)
        arrow(p, 7, 7, "right", "e")

    @add("MOVETOFOLDER")
    def _(p):
        folder(p, 0, 4, 12, 14)
        arrow(p, 7, 0, "right", "e")

    @add("NEW")
    def _(p):
        page(p, 2, 0, 13, 15, fold=4)
        star(p, 0, 0)

    @add("NEWFOLDER")
    def _(p):
        folder(p, 0, 4, 14, 14)
        star(p, 9, 0)

    @add("OPEN")
    def _(p):
        open_folder(p, 0, 2, 15, 14)

    @add("NEWNOTE")
    def _(p):
        note(p, 1, 3, 14, 15)
        star(p, 9, 0)

    @add("NOTE")
    def _(p):
        note(p, 1, 1, 14, 14)
        p.set(14, 14, KEY); p.set(13, 14, "k"); p.set(14, 13, "k"); p.set(13, 13, "Y")

    @add("NEWTASK")
    def _(p):
        clipboard(p, 0, 1, 12, 14, lines=False)
        p.sprite(CHECK, 2, 7, {"k": "E"})
        star(p, 9, 0)

    @add("TASK")
    def _(p):
        clipboard(p, 1, 0, 14, 15, lines=False)
        p.sprite(CHECK, 3, 6, {"k": "E"})

    @add("PRINT")
    def _(p):
        printer(p, 0, 1)

    @add("PRINTERSETUP")
    def _(p):
        printer(p, 0, 0)
        p.box(8, 8, 15, 15, "w")
        for y, knob in ((10, 10), (13, 12)):
            p.hline(9, 14, y, "G")
            p.box(knob, y - 1, knob + 1, y + 1, "b")

    @add("PRINTPREVIEW")
    def _(p):
        page(p, 0, 0, 11, 14, lines=(5, 7, 9, 11, 13), fold=3)
        magnifier(p, 5, 5)

    @add("PROPERTIES")
    def _(p):
        window(p, 0, 0, 15, 14, bar=2)
        for y in (6, 10):
            p.box(2, y, 4, y + 2, "w")
            p.hline(6, 13, y + 1, "G")
        p.set(3, 7, "k")
        p.set(3, 11, "k")

    @add("UNDO")
    def _(p):
        curved_arrow(p, "left")

    @add("REDO")
    def _(p):
        curved_arrow(p, "right")

    @add("REFRESH")
    def _(p):
        circle_arrows(p, 0, 0, 16, "e")

    @add("RELOAD")
    def _(p):
        page(p, 0, 0, 10, 13, lines=(4, 6, 8, 10))
        hook = art("""
        .....k...
        .....kk..
        .kkkkkek.
        keeeeeeek
        keekkkek.
        kek..kk..
        kek..k...
        kek......
        kkk......
        """)
        p.sprite(hook, 6, 6)
        p.vline(7, 10, 14, "e")
        p.vline(6, 10, 15, "k"); p.vline(8, 11, 15, "k"); p.hline(6, 8, 15, "k")

    @add("REPEAT")
    def _(p):
        loop_arrow(p, 0, 0, 16, "b")

    @add("SAVE")
    def _(p):
        floppy(p, 1, 1)

    @add("SAVEALL")
    def _(p):
        floppy(p, 0, 0, 11, body="B")
        floppy(p, 5, 5, 11)

    @add("SORT")
    def _(p):
        a = art("""
        .k.
        k.k
        kkk
        k.k
        k.k
        """)
        z = art("""
        kkk
        ..k
        .k.
        k..
        kkk
        """)
        p.sprite(a, 1, 1, {"k": "B"})
        p.sprite(z, 1, 9, {"k": "B"})
        p.box(9, 0, 11, 9, "e")
        p.shape(lambda d: d.polygon([(7, 10), (14, 10), (10, 14)], fill=255), "e")
        p.rect(10, 9, 10, 10, "e")

    @add("SPELLCHECK")
    def _(p):
        abc = art("""
        .k..kk...kk
        k.k.k.k.k..
        kkk.kk..k..
        k.k.k.k.k..
        k.k.kk...kk
        """)
        p.sprite(abc, 1, 1, {"k": "B"})
        check = art("""
        .........kk
        ........kek
        .......kek.
        kk....kek..
        kekk.kek...
        .keekek....
        ..keek.....
        ...kk......
        """)
        p.sprite(check, 3, 7)

    @add("SYSTEMCLOSE")
    def _(p):
        x = art("""
        kk.....kk
        kkk...kkk
        .kkk.kkk.
        ..kkkkk..
        ...kkk...
        ..kkkkk..
        .kkk.kkk.
        kkk...kkk
        kk.....kk
        """)
        p.sprite(x, 3, 3)

    @add("SYSTEMMAXIMIZE")
    def _(p):
        p.box(2, 2, 13, 13, "w")
        p.hline(3, 12, 3, "k")

    @add("SYSTEMMINIMIZE")
    def _(p):
        p.rect(3, 11, 10, 12, "k")

    @add("SYSTEMRESTORE")
    def _(p):
        p.box(5, 2, 13, 9, "w")
        p.hline(6, 12, 3, "k")
        p.box(2, 6, 10, 13, "w")
        p.hline(3, 9, 7, "k")

    @add("SYSTEMMOVE")
    def _(p):
        p.hline(2, 13, 7, "k"); p.hline(2, 13, 8, "k")
        p.vline(7, 2, 13, "k"); p.vline(8, 2, 13, "k")
        for i in range(3):
            p.hline(7 - i, 8 + i, 1 + i, "k")
            p.hline(7 - i, 8 + i, 14 - i, "k")
            p.vline(1 + i, 7 - i, 8 + i, "k")
            p.vline(14 - i, 7 - i, 8 + i, "k")

    @add("SYSTEMSIZE")
    def _(p):
        for i in range(2, 14):
            p.set(i, i, "k"); p.set(i + 1, i, "k")
        for i in range(4):
            p.hline(1, 6 - i, 1 + i, "k")
            p.vline(1, 1, 6, "k")
            p.hline(9 + i, 14, 14 - i, "k")
            p.vline(14, 9, 14, "k")
        p.rect(1, 1, 2, 6, "k"); p.rect(1, 1, 6, 2, "k")
        p.rect(13, 9, 14, 14, "k"); p.rect(9, 13, 14, 14, "k")

    assert sorted(P) == sorted(MNU_NAMES), sorted(set(P) ^ set(MNU_NAMES))
    return {"MNU_" + k: v for k, v in P.items()}


MNU_WHAT = {
    "ADDRESSBOOK": "red book with a person card", "ALIGNCENTER": "centred lines", "ALIGNLEFT": "left-aligned lines",
    "ALIGNRIGHT": "right-aligned lines", "AUTOPREVIEW": "window with a yellow preview pane", "BOLD": "bold B",
    "BOOKMARKS": "blue book with a red ribbon", "BULLETS": "bulleted lines", "CASCADE": "three cascaded windows",
    "CONTENTS": "purple book", "CONTENTSANDINDEX": "purple book and an index page", "COPY": "two pages",
    "CUT": "scissors", "DATE": "calendar", "DATEANDTIME": "calendar and clock", "DATETIME": "clock and blue calendar",
    "DECREASEINDENT": "lines with a blue arrow left", "DELETE": "red cross", "FIND": "binoculars",
    "FINDNEXT": "binoculars with a green arrow", "FONT": "blue A over a red bar", "FONTSIZE": "big and small A, arrow up",
    "FONTSTYLE": "A and a red italic I", "FULLSCREEN": "monitor with corner marks", "GOTOBOOKMARK": "bookmarked page, arrow",
    "HELP": "white ? in a blue circle", "HOME": "house", "HYPERLINK": "globe with a chain",
    "INCREASEINDENT": "lines with a blue arrow right", "INDENT": "indented lines, green arrow", "ITALIC": "italic I",
    "JUSTIFY": "justified lines", "MARKASREAD": "opened envelope with a letter", "MARKASUNREAD": "closed envelope, blue dot",
    "MOVETOFOLDER": "folder with a green arrow", "NEW": "blank page with a star", "NEWFOLDER": "folder with a star",
    "NEWMAIL": "envelope with a star", "NEWMAILMESSAGE": "letter and envelope with a star", "NEWNOTE": "note with a star",
    "NEWTASK": "clipboard with a tick and a star", "NOTE": "yellow note", "NUMBERING": "numbered lines",
    "OPEN": "open folder", "PASTE": "clipboard with a page", "PRINT": "printer", "PRINTERSETUP": "printer with sliders",
    "PRINTPREVIEW": "page under a magnifier", "PROPERTIES": "window with tick boxes", "REDO": "blue arrow curving right",
    "REFRESH": "two green arrows in a circle", "RELOAD": "page with a green hook arrow", "REPEAT": "blue ring arrow",
    "REPLACE": "page with a red line and a pencil", "SAVE": "floppy disk", "SAVEALL": "two floppy disks",
    "SEARCHTHEWEB": "globe under a magnifier", "SENDMAIL": "envelope with a green arrow", "SETBOOKMARK": "bookmark and star",
    "SETDATE": "calendar and pencil", "SETFONT": "A and pencil", "SETTIME": "clock and pencil", "SORT": "A to Z, arrow down",
    "SPELLCHECK": "ABC with a green tick", "SPLITWINDOW": "window split in two", "SYSTEMCLOSE": "black X",
    "SYSTEMMAXIMIZE": "window frame", "SYSTEMMINIMIZE": "bar at the bottom", "SYSTEMMOVE": "four-way arrows",
    "SYSTEMRESTORE": "two overlapping windows", "SYSTEMSIZE": "diagonal double arrow", "TASK": "clipboard with a tick",
    "TILE": "four tiled windows", "TIME": "clock", "UNDERLINE": "underlined U", "UNDO": "blue arrow curving left",
    "UNINDENT": "lines with an arrow left", "WHATSTHIS": "pointer with a question mark",
}


MNU_NAMES = """ADDRESSBOOK ALIGNCENTER ALIGNLEFT ALIGNRIGHT AUTOPREVIEW BOLD BOOKMARKS BULLETS CASCADE CONTENTS
CONTENTSANDINDEX COPY CUT DATE DATEANDTIME DATETIME DECREASEINDENT DELETE FIND FINDNEXT FONT FONTSIZE FONTSTYLE
FULLSCREEN GOTOBOOKMARK HELP HOME HYPERLINK INCREASEINDENT INDENT ITALIC JUSTIFY MARKASREAD MARKASUNREAD
MOVETOFOLDER NEW NEWFOLDER NEWMAIL NEWMAILMESSAGE NEWNOTE NEWTASK NOTE NUMBERING OPEN PASTE PRINT PRINTERSETUP
PRINTPREVIEW PROPERTIES REDO REFRESH RELOAD REPEAT REPLACE SAVE SAVEALL SEARCHTHEWEB SENDMAIL SETBOOKMARK SETDATE
SETFONT SETTIME SORT SPELLCHECK SPLITWINDOW SYSTEMCLOSE SYSTEMMAXIMIZE SYSTEMMINIMIZE SYSTEMMOVE SYSTEMRESTORE
SYSTEMSIZE TASK TILE TIME UNDERLINE UNDO UNINDENT WHATSTHIS""".split()


# --------------------------------------------------------------------------
# Menu marks and the small window buttons of the menu bar

def checkmark():
    p = Pic(16, 16)
    p.sprite(art("""
    ......k
    .....kk
    k...kkk
    kk.kkk.
    kkkkk..
    .kkk...
    ..k....
    """), 5, 4)
    return p


def radioitem():
    p = Pic(16, 16)
    p.sprite(art("""
    .kkkk.
    kkkkkk
    kkkkkk
    kkkkkk
    kkkkkk
    .kkkk.
    """), 5, 5)
    return p


def small_button(kind):
    """Glyphs for the 16 x 14 buttons of a maximised child window."""
    p = Pic(11, 9)
    if kind == "minimize":
        p.rect(2, 6, 7, 7, "k")
    elif kind == "restore":
        p.frame(3, 0, 9, 5, "k")
        p.hline(3, 9, 1, "k")
        p.rect(1, 3, 7, 8, KEY)
        p.frame(1, 3, 7, 8, "k")
        p.hline(1, 7, 4, "k")
    else:
        for i in range(7):
            p.set(2 + i, 1 + i, "k"); p.set(3 + i, 1 + i, "k")
            p.set(8 - i, 1 + i, "k"); p.set(9 - i, 1 + i, "k")
    return p


# --------------------------------------------------------------------------
# The program's own pictures: icon, tree, menus, bands, preview buttons

def leaf_points(bx, by, tx, ty, width, n=12):
    """Outline of a pointed leaf from base (bx, by) to tip (tx, ty)."""
    dx, dy = tx - bx, ty - by
    length = math.hypot(dx, dy)
    nx, ny = -dy / length, dx / length
    pts_a, pts_b = [], []
    for i in range(n + 1):
        t = i / n
        off = width / 2 * math.sin(math.pi * t) ** 0.8
        px, py = bx + dx * t, by + dy * t
        pts_a.append((px + nx * off, py + ny * off))
        pts_b.append((px - nx * off, py - ny * off))
    return pts_a + pts_b[::-1]


EMBLEM16 = art("""
............kkk.
..........kkeeek
.........keeeeEk
........keeeeEek
........keeeEeek
........keeEeek.
........keEeek..
.........kEkk...
.kkkkkkkkEkkkkk.
kwwwwwwkkwwwwwwk
kwGGGGwkkwGGGGwk
kwwwwwwkkwwwwwwk
kwGGGGwkkwGGGGwk
kwwwwwwkkwwwwwwk
krrrrrrrrrrrrrrk
.kkkkkkkkkkkkkk.
""")


def emblem16(p):
    """Open book with a leaf: the program's sign at 16 x 16."""
    p.sprite(EMBLEM16, 0, 0)


def icon32():
    p = Pic(32, 32)
    # the ring round the book: the circle of "kolem dokola"
    def ring(d):
        d.ellipse([1, 1, 30, 30], fill=255)
        d.ellipse([5, 5, 26, 26], fill=0)
    p.shape(ring, "b", "B")
    p.shape(lambda d: d.polygon(leaf_points(16, 19, 22, 4, 10), fill=255), "e", "E")
    p.line(16, 18, 21, 6, "E")
    p.shape(lambda d: d.polygon([(5, 17), (15, 19), (15, 27), (5, 25)], fill=255), "w")
    p.shape(lambda d: d.polygon([(16, 19), (26, 17), (26, 25), (16, 27)], fill=255), "w")
    p.shape(lambda d: d.polygon([(4, 26), (15, 28), (16, 28), (27, 26), (27, 27), (16, 29), (15, 29), (4, 27)], fill=255), "r", "R")
    p.vline(15, 19, 28, "k"); p.vline(16, 19, 28, "k")
    for y in (21, 23):
        p.line(7, y, 13, y + 1, "G")
        p.line(18, y + 1, 24, y, "G")
    return p


def icon16():
    p = Pic(16, 16)
    emblem16(p)
    return p


def tree_pictures():
    t = {}
    p = Pic(16, 16); emblem16(p); t["tree0"] = (p, "program sign: open book with a leaf (title page)")
    p = Pic(16, 16); book(p, 2, 1, 13, 14, cover="r", spine="R"); t["tree1"] = (p, "red closed book (group of the first level)")
    p = Pic(16, 16); book(p, 3, 2, 13, 14, cover="e", spine="E", emblem="w"); t["tree2"] = (p, "green closed book (topic or subgroup of the second level)")
    p = Pic(16, 16); page(p, 3, 1, 12, 14, lines=(5, 7, 9, 11)); t["tree3"] = (p, "page with text lines (article)")
    p = Pic(16, 16)
    book(p, 1, 10, 14, 15, cover="b", spine="B", emblem=None)
    book(p, 2, 5, 14, 10, cover="e", spine="E", emblem=None)
    book(p, 1, 0, 13, 5, cover="r", spine="R", emblem=None)
    t["tree4"] = (p, "stack of three books (whole database)")
    p = Pic(16, 16)
    p.shape(lambda d: d.rounded_rectangle([1, 1, 14, 11], 3, fill=255), "y")
    p.shape(lambda d: d.polygon([(4, 11), (8, 11), (3, 15)], fill=255), "y")
    p.rect(4, 11, 7, 11, "y")
    p.sprite(QUESTION, 5, 2, {"k": "B"})
    t["tree5"] = (p, "yellow speech bubble with a question mark (FAQ)")
    return t


def recolour(p, mapping):
    q = p.copy()
    q.px = [[mapping.get(c, c) for c in row] for row in q.px]
    return q


def lifebuoy(p):
    def ring(d):
        d.ellipse([1, 1, 14, 14], fill=255)
        d.ellipse([5, 5, 10, 10], fill=0)
    p.shape(ring, "w")
    for y in range(16):
        for x in range(16):
            u, v = x - 7.5, y - 7.5
            # four red sectors on the diagonals
            if p.get(x, y) == "w" and abs(abs(u) - abs(v)) < 2.6:
                p.set(x, y, "r")


def door_exit(p):
    p.box(1, 0, 9, 15, "K")
    p.shape(lambda d: d.polygon([(2, 1), (6, 3), (6, 15), (2, 14)], fill=255), "n", "k")
    p.set(5, 9, "y")
    arrow(p, 7, 4, "right", "r")


def page_setup(p):
    page(p, 1, 0, 14, 15, fold=0)
    for x in range(3, 13, 2):
        p.set(x, 3, "b"); p.set(x, 12, "b")
    for y in range(3, 13, 2):
        p.set(3, y, "b"); p.set(12, y, "b")
    for y in (5, 7, 9):
        p.hline(5, 10, y, "G")
    p.rect(4, 13, 11, 13, "r")
    p.set(4, 14, "r"); p.set(11, 14, "r")


def select_all(p, sel="b"):
    page(p, 1, 0, 14, 15, fold=3)
    for y in (4, 7, 10, 13):
        right = 12 if y > 4 else 9   # the first line stops short of the folded corner
        p.rect(3, y - 1, right, y, sel)
        p.hline(4, right - 1, y, "w")


def info(p):
    circle(p, 0, 0, 15, 15, "b")
    i = art("""
    .ww.
    .ww.
    ....
    www.
    .ww.
    .ww.
    .ww.
    wwww
    """)
    p.sprite(i, 6, 3)


def menu_pictures(mnu):
    m = {}
    p = Pic(16, 16)
    page(p, 3, 0, 12, 10, fold=3, lines=(4, 6))
    folder(p, 0, 5, 15, 14)
    m["menu_soubor"] = (p, "page in a yellow folder (menu header \"Soubor\")")
    p = Pic(16, 16)
    p.sprite(LETTER_A, 0, 3, {"k": "B"})
    for y in (4, 7, 10, 13):
        p.hline(10, 15, y, "k")
    m["menu_text"] = (p, "blue letter A with text lines (menu header \"Text\")")
    p = Pic(16, 16); lifebuoy(p)
    m["menu_pomoc"] = (p, "red and white lifebuoy (menu header \"Pomoc\")")
    m["menu_tiskni"] = (mnu["MNU_PRINT"].copy(), "printer with a printed page (\"Tiskni\")")
    m["menu_nahled"] = (mnu["MNU_PRINTPREVIEW"].copy(), "page under a magnifier (\"Náhled\")")
    p = Pic(16, 16); page_setup(p)
    m["menu_nastaveni"] = (p, "page with dotted blue margins (\"Nastavení tisku...\")")
    p = Pic(16, 16); door_exit(p)
    m["menu_konec"] = (p, "open door with a red arrow leaving (\"Konec\")")
    m["menu_kopirovat"] = (mnu["MNU_COPY"].copy(), "two pages (\"Kopírovat\")")
    p = Pic(16, 16); select_all(p)
    m["menu_vybratvse"] = (p, "page with every line highlighted blue (\"Vybrat vše\")")
    p = Pic(16, 16); page(p, 0, 0, 10, 13, lines=(4, 6, 8, 10)); magnifier(p, 5, 5)
    m["menu_najdi"] = (p, "text page under a magnifier (\"Najdi text...\")")
    p = Pic(16, 16); info(p)
    m["menu_oprogramu"] = (p, "white i in a blue circle (\"O programu...\")")
    green = {"b": "e", "l": "f", "B": "E", "G": "E"}
    m["popup_kopirovat"] = (recolour(mnu["MNU_COPY"], {"G": "e"}), "two pages with green lines (popup \"Kopírovat\")")
    p = Pic(16, 16); select_all(p, "e")
    m["popup_vybratvse"] = (p, "page with every line highlighted green (popup \"Vybrat vše\")")
    m["popup_najdi"] = (recolour(m["menu_najdi"][0], green), "text page under a green-rimmed magnifier (popup \"Najdi text...\")")
    return m


def band_picture(kind):
    """40 x 42 pictures at the foot of the menus' dark-to-red title band."""
    p = Pic(40, 42)
    if kind == "soubor":
        page(p, 9, 1, 30, 28, fold=6, lines=(10, 13, 16, 19, 22), margin=4)
        page(p, 5, 6, 25, 31, fold=5, lines=(13, 16, 19, 22, 25), margin=4, lc="b")
        # open folder in front
        p.hline(2, 12, 21, "k"); p.set(1, 22, "k"); p.set(13, 22, "k")
        p.box(1, 23, 34, 40, "Y")
        p.rect(2, 22, 12, 22, "Y")
        p.shape(lambda d: d.polygon([(2, 40), (7, 28), (38, 28), (33, 40)], fill=255), "y")
        p.hline(9, 35, 29, "s")
    else:
        f = font(34, bold=True, family="DejaVuSerif")
        p.shape(lambda d: d.text((1, -3), "A", font=f, fill=255), "w")
        p.shape(lambda d: d.text((21, 0), "a", font=font(24, True, "DejaVuSerif"), fill=255), "y")
        # a pencil writing along the bottom
        p.shape(lambda d: d.line([(10, 38), (34, 30)], fill=255, width=4), "o")
        p.shape(lambda d: d.polygon([(4, 40), (9, 35), (11, 40)], fill=255), "s")
        p.set(3, 40, "k"); p.set(4, 40, "k"); p.set(4, 39, "k")
        p.shape(lambda d: d.polygon([(34, 27), (37, 26), (38, 31), (35, 32)], fill=255), "r")
    assert p.get(0, 0) == KEY
    return p


def magnifier_glyph(sign):
    p = Pic(16, 16)
    circle(p, 0, 0, 11, 11, "l")
    p.set(3, 3, "w"); p.set(4, 3, "w"); p.set(3, 4, "w")
    p.shape(lambda d: d.line([(10, 10), (14, 14)], fill=255, width=3), "N")
    if sign == "plus":
        p.rect(3, 5, 8, 6, "B")
        p.rect(5, 3, 6, 8, "B")
    else:
        p.rect(3, 5, 8, 6, "B")
    return p


def disabled(p):
    """Embossed grey copy, the way a disabled button shows a picture."""
    q = Pic(p.w, p.h)
    def dark(c):
        r, g, b = RGB[c]
        return c != KEY and r <= 132 and g <= 128 and b <= 132
    marks = [(x, y) for y in range(p.h) for x in range(p.w) if dark(p.get(x, y))]
    for x, y in marks:
        q.set(x + 1, y + 1, "w")
    for x, y in marks:
        q.set(x, y, "G")
    q.set(0, p.h - 1, KEY)
    return q


def preview_glyphs():
    g = {}
    p = Pic(16, 16); printer(p, 0, 1)
    g["tisk"] = (p, "printer (button \"Tisk\")")
    g["zoomplus"] = (magnifier_glyph("plus"), "magnifier with a plus (button \"Zoom +\")")
    g["zoomminus"] = (magnifier_glyph("minus"), "magnifier with a minus (button \"Zoom -\")")
    return g


# --------------------------------------------------------------------------
# About window pictures, picture clip and panel wallpaper

def about_banner():
    """Title in orange on white; white is the transparent colour the window
    replaces with its black background, so letters are smoothed against
    black and only untouched pixels stay white."""
    w, h = 279, 85
    S = 4
    big = Image.new("RGB", (w * S, h * S), (0, 0, 0))
    cover = Image.new("L", (w * S, h * S), 0)
    d, dc = ImageDraw.Draw(big), ImageDraw.Draw(cover)
    f1 = font(35 * S, True, "DejaVuSans")
    f2 = font(40 * S, True, "DejaVuSans")
    lines = [("Kolem dokola", f1, 3 * S), ("LÁTEK", f2, 38 * S)]
    fill = Image.new("RGB", big.size)
    fd = ImageDraw.Draw(fill)
    for y in range(big.height):
        t = y / big.height
        fd.line([(0, y), (big.width, y)], fill=(255, int(200 - 110 * t), int(40 - 40 * t)))
    for text, f, y in lines:
        tw = f.getlength(text)
        x = (w * S - tw) / 2
        d.text((x, y), text, font=f, fill=(110, 40, 0), stroke_width=2 * S, stroke_fill=(110, 40, 0))
        dc.text((x, y), text, font=f, fill=255, stroke_width=2 * S, stroke_fill=255)
    letters = Image.new("L", big.size, 0)
    ld = ImageDraw.Draw(letters)
    for text, f, y in lines:
        x = (w * S - f.getlength(text)) / 2
        ld.text((x, y), text, font=f, fill=255)
    big.paste(fill, (0, 0), letters)
    # a thin rule under the first line, in the letters' outline colour
    d.rectangle([20 * S, 45 * S, 60 * S, 46 * S], fill=(110, 40, 0))
    d.rectangle([219 * S, 45 * S, 259 * S, 46 * S], fill=(110, 40, 0))
    dc.rectangle([20 * S, 45 * S, 60 * S, 46 * S], fill=255)
    dc.rectangle([219 * S, 45 * S, 259 * S, 46 * S], fill=255)
    im = big.resize((w, h), Image.LANCZOS)
    cov = cover.resize((w, h), Image.BOX)
    out = Image.new("RGB", (w, h), (255, 255, 255))
    out.paste(im, (0, 0), cov.point(lambda v: 255 if v > 0 else 0))
    # keep white only where nothing was drawn, so the keyed-out area is clean
    px = out.load()
    for y in range(h):
        for x in range(w):
            if cov.getpixel((x, y)) > 0 and px[x, y] == (255, 255, 255):
                px[x, y] = (254, 254, 254)
    assert px[0, h - 1] == (255, 255, 255)
    return out


def about_picture():
    """An open book with a leaf and a molecule inside a circle, framed dark."""
    w, h = 260, 225
    S = 3
    W, H = w * S, h * S
    im = Image.new("RGB", (W, H))
    d = ImageDraw.Draw(im)
    for y in range(H):
        t = y / H
        d.line([(0, y), (W, y)], fill=(int(18 + 20 * t), int(40 + 70 * t), int(80 + 40 * t)))
    cx, cy = W // 2, int(H * 0.46)
    R = int(H * 0.38)
    # the ring: round and round
    d.ellipse([cx - R, cy - R, cx + R, cy + R], outline=(90, 170, 230), width=5 * S)
    d.ellipse([cx - R + 9 * S, cy - R + 9 * S, cx + R - 9 * S, cy + R - 9 * S], outline=(50, 110, 170), width=2 * S)
    # small dots travelling on the ring
    for k in range(12):
        a = 2 * math.pi * k / 12
        r = 4 * S if k % 3 else 6 * S
        x, y = cx + R * math.cos(a), cy + R * math.sin(a)
        d.ellipse([x - r, y - r, x + r, y + r], fill=(255, 200, 60) if k % 3 == 0 else (150, 210, 250))
    # molecule, upper right: a hexagon ring with side groups
    mx, my, mr = cx + 52 * S, cy - 40 * S, 17 * S
    pts = [(mx + mr * math.cos(math.pi / 6 + k * math.pi / 3), my + mr * math.sin(math.pi / 6 + k * math.pi / 3)) for k in range(6)]
    d.polygon(pts, outline=(230, 235, 245), width=2 * S)
    d.polygon([(mx + (x - mx) * 0.62, my + (y - my) * 0.62) for x, y in pts], outline=(160, 180, 210), width=1 * S)
    ends = []
    for k in (0, 2, 4):
        x, y = pts[k]
        ex, ey = x + (x - mx) * 0.8, y + (y - my) * 0.8
        d.line([(x, y), (ex, ey)], fill=(230, 235, 245), width=2 * S)
        ends.append((ex, ey))
    for (x, y), col in zip(pts + ends, [(240, 240, 240)] * 6 + [(230, 70, 60), (70, 130, 230), (230, 70, 60)]):
        r = 3 * S if col == (240, 240, 240) else 5 * S
        d.ellipse([x - r, y - r, x + r, y + r], fill=col, outline=(20, 30, 50), width=S)
    # leaf rising from the book
    leaf = leaf_points(cx - 6 * S, cy + 22 * S, cx - 44 * S, cy - 52 * S, 44 * S, n=40)
    d.polygon(leaf, fill=(70, 170, 80), outline=(20, 80, 30))
    d.line([(cx - 6 * S, cy + 22 * S), (cx - 43 * S, cy - 50 * S)], fill=(30, 100, 40), width=2 * S)
    for t in (0.3, 0.45, 0.6, 0.75):
        bx, by = cx - 6 * S + (-37 * S) * t, cy + 22 * S + (-72 * S) * t
        for side in (-1, 1):
            d.line([(bx, by), (bx + side * 13 * S * (1 - t) + -8 * S, by - 9 * S)], fill=(40, 120, 50), width=S)
    # open book
    by0 = cy + 18 * S
    left = [(cx - 78 * S, by0 + 4 * S), (cx - 40 * S, by0 - 6 * S), (cx, by0 + 4 * S), (cx, by0 + 52 * S), (cx - 40 * S, by0 + 42 * S), (cx - 78 * S, by0 + 50 * S)]
    right = [(2 * cx - x, y) for x, y in left]
    cover = [(cx - 84 * S, by0 + 10 * S), (cx - 84 * S, by0 + 58 * S), (cx, by0 + 62 * S), (cx + 84 * S, by0 + 58 * S), (cx + 84 * S, by0 + 10 * S), (cx, by0 + 54 * S)]
    d.polygon(cover, fill=(150, 40, 30), outline=(60, 15, 10))
    d.polygon(left, fill=(250, 246, 232), outline=(60, 50, 40))
    d.polygon(right, fill=(250, 246, 232), outline=(60, 50, 40))
    d.line([(cx, by0 + 4 * S), (cx, by0 + 52 * S)], fill=(120, 110, 100), width=S)
    for k in range(6):
        y = by0 + (8 + 6 * k) * S
        d.line([(cx - 70 * S, y + 2 * S), (cx - 42 * S, y - 6 * S + k * 0), (cx - 8 * S, y + 4 * S)], fill=(150, 150, 160), width=S, joint="curve")
        d.line([(cx + 8 * S, y + 4 * S), (cx + 42 * S, y - 6 * S), (cx + 70 * S, y + 2 * S)], fill=(150, 150, 160), width=S, joint="curve")
    im = im.resize((w, h), Image.LANCZOS)
    # dark frame: black outside, a thin warm line inside
    fd = ImageDraw.Draw(im)
    for k in range(6):
        fd.rectangle([k, k, w - 1 - k, h - 1 - k], outline=(0, 0, 0))
    fd.rectangle([6, 6, w - 7, h - 7], outline=(150, 120, 60))
    fd.rectangle([7, 7, w - 8, h - 8], outline=(40, 30, 20))
    return im


def picclip():
    """29 x 32 true-colour emblem: a small molecule ring on the key colour."""
    p = Pic(29, 32)
    cx, cy, r = 14, 15, 9
    pts = [(round(cx + r * math.cos(math.pi / 2 + k * math.pi / 3)), round(cy + r * math.sin(math.pi / 2 + k * math.pi / 3))) for k in range(6)]
    for k in range(6):
        a, b = pts[k], pts[(k + 1) % 6]
        p.line(a[0], a[1], b[0], b[1], "l")
    for k in (1, 3, 5):
        a, b = pts[k], pts[(k + 1) % 6]
        ia = (round(cx + (a[0] - cx) * 0.65), round(cy + (a[1] - cy) * 0.65))
        ib = (round(cx + (b[0] - cx) * 0.65), round(cy + (b[1] - cy) * 0.65))
        p.line(ia[0], ia[1], ib[0], ib[1], "c")
    for k, (x, y) in enumerate(pts):
        col = "r" if k == 0 else ("e" if k == 3 else "g")
        p.box(x - 1, y - 1, x + 1, y + 1, col)
        if col == "g":
            p.set(x, y, "w")
    return p


def wallpaper():
    """50 x 50 tileable dark texture; yellow text must stay readable on it."""
    n = 50
    ramp = [(int(12 + 30 * t), int(44 + 46 * t), int(52 + 44 * t)) for t in (i / 63 for i in range(64))]
    data = []
    for y in range(n):
        for x in range(n):
            u, v = 2 * math.pi * x / n, 2 * math.pi * y / n
            # a woven pattern from waves whose periods divide the tile size
            weave = math.sin(5 * u) * math.sin(5 * v) * 0.5
            cloud = 0.35 * math.sin(u + 2 * v) + 0.25 * math.cos(2 * u - v) + 0.2 * math.sin(3 * u + 3 * v)
            h = ((x * 73856093) ^ (y * 19349663)) & 0xFFFF
            grain = (h / 0xFFFF - 0.5) * 0.5
            val = 0.45 + 0.25 * weave + 0.18 * cloud + 0.25 * grain
            data.append(max(0, min(63, int(val * 64))))
    im = Image.new("P", (n, n))
    pal = []
    for c in ramp:
        pal.extend(c)
    im.putpalette(pal)
    im.putdata(data)
    return im, ramp


# --------------------------------------------------------------------------
# Output, contact sheet and list

MENU_BG = (212, 208, 200)
FACE_BG = (212, 208, 200)
TREE_BG = (255, 255, 255)


class Output:
    def __init__(self):
        self.items = []   # (name, file, PIL image as saved, preview image, description, used by)

    def save_pic(self, name, pic, what, used_by, bg=MENU_BG, key_rule="lower-left pixel", transparent_key=False):
        corner = (0, 0) if key_rule == "top-left pixel" else (0, pic.h - 1)
        if not transparent_key and pic.get(*corner) != KEY:
            raise SystemExit("%s: the %s must be the key colour" % (name, key_rule))
        im = pic.image(transparent_key=transparent_key)
        path = os.path.join(OUT, name + ".png")
        im.save(path, optimize=False)
        colours = len(pic.colours())
        if transparent_key:
            desc = "%d x %d, palette %d colours (one fully transparent)" % (pic.w, pic.h, colours)
            preview = pic.rgb(bg)
        else:
            desc = "%d x %d, palette %d colours, key magenta at the %s" % (pic.w, pic.h, colours, key_rule)
            preview = pic.rgb(bg) if not callable(bg) else bg(pic)
        self.items.append((name, name + ".png", preview, desc, what, used_by))

    def save_image(self, name, ext, im, desc, what, used_by, preview=None, **save_args):
        path = os.path.join(OUT, name + "." + ext)
        im.save(path, **save_args)
        self.items.append((name, name + "." + ext, preview or im.convert("RGB"), desc, what, used_by))


def font(size, bold=True, family="DejaVuSans"):
    names = {
        ("DejaVuSans", True): "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
        ("DejaVuSans", False): "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        ("LiberationSans", True): "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
        ("LiberationSans", False): "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
        ("DejaVuSerif", True): "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf",
    }
    return ImageFont.truetype(names[(family, bold)], size)


def contact_sheet(items, path):
    label_font = font(11, bold=False)
    head_font = font(16)
    margin, gap = 12, 10
    width = 1180
    tiles = []
    for name, fname, preview, desc, what, used in items:
        scale = 3 if max(preview.size) <= 64 else 1
        big = preview.resize((preview.width * scale, preview.height * scale), Image.NEAREST)
        tiles.append((fname, big, preview if scale > 1 else None))
    # shelf packing, in the given order
    rows, row, x, row_h = [], [], margin, 0
    for t in tiles:
        tw = max(t[1].width + (t[2].width + 6 if t[2] else 0), int(label_font.getlength(t[0]))) + gap
        th = t[1].height + 18
        if x + tw > width - margin and row:
            rows.append((row, row_h))
            row, x, row_h = [], margin, 0
        row.append((x, t))
        x += tw
        row_h = max(row_h, th)
    if row:
        rows.append((row, row_h))
    height = margin + 28 + sum(h + gap for _, h in rows) + margin
    sheet = Image.new("RGB", (width, height), (236, 236, 236))
    d = ImageDraw.Draw(sheet)
    d.text((margin, margin), "Kolem dokola LÁTEK: pictures (3x where small, beside the 1x size)", font=head_font, fill=(0, 0, 0))
    y = margin + 28
    for row, h in rows:
        for x, (fname, big, small) in row:
            sheet.paste(big, (x, y))
            d.rectangle([x - 1, y - 1, x + big.width, y + big.height], outline=(160, 160, 160))
            if small:
                sheet.paste(small, (x + big.width + 6, y))
            d.text((x, y + big.height + 3), fname, font=label_font, fill=(0, 0, 0))
        y += h + gap
    sheet.save(path, optimize=False)


def write_list(items, path):
    lines = ["# Pictures of the program", "",
             "Drawn by `draw_pictures.py` (run it with `/usr/bin/python3`); it writes every file in",
             "`layouts/bitmaps/` and `contact_sheet.png`. Key colour = magenta (255, 0, 255): the pixel the",
             "program takes as transparent (lower-left pixel, or the top-left one of the band pictures).", "",
             "| File | Size and colours | What it shows | Used by |", "|---|---|---|---|"]
    for name, fname, preview, desc, what, used in items:
        lines.append("| `%s` | %s | %s | %s |" % (fname, desc, what, used))
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def keyed(im, key, bg):
    """`im` with its transparent colour shown as the window's background."""
    out = im.copy()
    out.putdata([bg if c == key else c for c in im.getdata()])
    return out


def band_preview(pic):
    """The picture as it sits at the foot of a menu's title band."""
    h = 96
    strip = Image.new("RGB", (45, h))
    d = ImageDraw.Draw(strip)
    for k in range(256):
        c = (255 + round(k * (0 - 255 + 1) / 256), 0, 0)
        d.rectangle([0, round(k * h / 256), 44, round((k + 1) * h / 256)], fill=c)
    bg = pic.rgb()
    mask = Image.new("L", (pic.w, pic.h))
    mask.putdata([0 if c == pic.get(0, 0) else 255 for row in pic.px for c in row])
    strip.paste(bg, ((45 - pic.w) // 2, h - pic.h), mask)
    return strip


def wallpaper_preview(im):
    panel = Image.new("RGB", (177, 26))
    tile = im.convert("RGB")
    for x in range(0, 177, 50):
        panel.paste(tile, (x, 0))
    d = ImageDraw.Draw(panel)
    d.rectangle([0, 0, 176, 25], outline=(255, 255, 255))
    d.line([(0, 25), (176, 25)], fill=(128, 128, 128))
    d.line([(176, 0), (176, 25)], fill=(128, 128, 128))
    f = font(15, bold=False)
    text = "O programu..."
    d.text(((177 - f.getlength(text)) / 2, 3), text, font=f, fill=(255, 255, 0))
    return panel


def main():
    os.makedirs(OUT, exist_ok=True)
    out = Output()

    out.save_pic("icon", icon32(), "program sign: open book with a leaf inside a blue ring", "main window icon",
                 bg=(230, 230, 230), transparent_key=True)
    out.save_pic("icon16", icon16(), "program sign at small size: open book with a leaf", "main window icon (small)",
                 bg=(230, 230, 230), transparent_key=True)
    for name, (pic, what) in sorted(tree_pictures().items()):
        out.save_pic(name, pic, what, "topic tree image list", bg=TREE_BG)

    mnu = mnu_pictures()
    for name, (pic, what) in menu_pictures(mnu).items():
        used = "menu bar button and its menu" if name in ("menu_soubor", "menu_text", "menu_pomoc") else (
            "popup menu of the viewer" if name.startswith("popup_") else "main menu item")
        out.save_pic(name, pic, what, used)
    for kind, what in (("soubor", "pages rising from an open folder"), ("text", "letters A and a with a pencil")):
        out.save_pic("band_" + kind, band_picture(kind), what, "title band of the \"%s\" menu" % kind.capitalize(),
                     bg=band_preview, key_rule="top-left pixel")

    for what, (pic, desc) in preview_glyphs().items():
        out.save_pic("preview_" + what, pic, desc, "preview window button", bg=FACE_BG)
        out.save_pic("preview_" + what + "_disabled", disabled(pic), desc + ", embossed grey when disabled",
                     "preview window button", bg=FACE_BG)

    out.save_image("about_banner", "png", about_banner(), "279 x 85, 24-bit RGB, white = transparent (lower-left pixel)",
                   "\"Kolem dokola LÁTEK\" in large orange letters on white", "About window banner",
                   preview=keyed(about_banner(), (255, 255, 255), (0, 0, 0)))
    out.save_image("about_picture", "jpg", about_picture(), "260 x 225, baseline JPEG, quality 90",
                   "open book with a leaf and a molecule inside a ring, dark frame", "About window picture",
                   quality=90, optimize=False, progressive=False, subsampling=0)
    clip = picclip()
    out.save_image("picclip", "png", clip.rgb(), "29 x 32, 24-bit RGB, key magenta at the lower-left pixel",
                   "small molecule ring", "About window picture clip (holds one cell)", preview=clip.rgb((0, 0, 0)))
    wall, ramp = wallpaper()
    out.save_image("wallpaper", "png", wall, "50 x 50, palette %d colours, tileable" % len(ramp),
                   "dark blue-green woven texture", "tiled under \"O programu...\" in the tree panel",
                   preview=wallpaper_preview(wall), optimize=False)

    out.save_pic("CHECKMARK", checkmark(), "check mark", "ticked menu items", key_rule="pixel (0, 15)")
    out.save_pic("RADIOITEM", radioitem(), "round dot", "ticked radio menu items", key_rule="pixel (0, 15)")
    for kind in ("minimize", "restore", "close"):
        out.save_pic(kind.upper() + "_SMALL", small_button(kind), kind + " glyph",
                     "menu bar buttons of a maximised child window", bg=FACE_BG)
    for name in sorted(mnu):
        out.save_pic(name, mnu[name], MNU_WHAT[name[4:]], "menus (picture found by item name)", key_rule="pixel (0, 15)")
    contact_sheet(out.items, os.path.join(HERE, "contact_sheet.png"))
    write_list(out.items, os.path.join(HERE, "README.md"))
    # The pictures inside the encyclopedia's documents.
    import document_pictures
    document_pictures.main()


if __name__ == "__main__":
    main()
