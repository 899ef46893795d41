#!/usr/bin/python3
"""Draws the small pictures used inside the encyclopedia's documents.

Drawn by tools/pictures/draw_pictures.py together with the windows' pictures;
run it with a python3 that has Pillow (Debian: python3-pil).
The PNG files are committed, so the document generator never needs Pillow.
Everything is drawn four times larger and scaled down, which gives smooth
lines; the result is reduced to a small palette to keep the files small,
because every picture is stored as hex inside the RTF documents.
"""
from __future__ import annotations

import math
import os

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "pictures"))
SCALE = 4

INK = (23, 54, 93)          # dark blue, the titles' colour in the documents
ACCENT = (191, 86, 0)       # dark orange
OXYGEN = (178, 34, 34)
NITROGEN = (30, 80, 170)
GREY = (90, 90, 90)
PAPER = (255, 255, 255)
GROUP_COLOURS = {
    "sedativa": (60, 110, 170),
    "stimulanty": (200, 100, 20),
    "halucinogeny": (120, 70, 150),
    "konopi": (60, 130, 60),
}

FONT_DIRS = ["/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/liberation2",
             "/usr/share/fonts/truetype/liberation"]


def font(size: float, bold: bool = False, italic: bool = False) -> ImageFont.FreeTypeFont:
    names = {(False, False): "DejaVuSans.ttf", (True, False): "DejaVuSans-Bold.ttf",
             (False, True): "DejaVuSans-Oblique.ttf", (True, True): "DejaVuSans-BoldOblique.ttf"}
    for directory in FONT_DIRS:
        path = os.path.join(directory, names[(bold, italic)])
        if os.path.exists(path):
            return ImageFont.truetype(path, int(size * SCALE))
    raise SystemExit("DejaVu fonts are missing (Debian: fonts-dejavu-core)")


class Canvas:
    """A white picture of the final size in pixels, drawn in SCALE-times larger coordinates."""

    def __init__(self, width: int, height: int) -> None:
        self.width, self.height = width, height
        self.image = Image.new("RGB", (width * SCALE, height * SCALE), PAPER)
        self.draw = ImageDraw.Draw(self.image)

    def line(self, a, b, colour=INK, width=1.6) -> None:
        self.draw.line([(a[0] * SCALE, a[1] * SCALE), (b[0] * SCALE, b[1] * SCALE)],
                       fill=colour, width=max(1, round(width * SCALE)))

    def text_size(self, text: str, face) -> tuple:
        box = self.draw.textbbox((0, 0), text, font=face)
        return (box[2] - box[0]) / SCALE, (box[3] - box[1]) / SCALE

    def text(self, centre, text: str, size=13, colour=INK, bold=False, italic=False, anchor="mm") -> None:
        self.draw.text((centre[0] * SCALE, centre[1] * SCALE), text, font=font(size, bold, italic),
                       fill=colour, anchor=anchor)

    def formula(self, centre, text: str, size=13, colour=INK, bold=False, anchor="m") -> float:
        """Text with every digit as a subscript (CH3, C8H10N4O2); returns its width."""
        big, small = font(size, bold), font(size * 0.72, bold)
        pieces = []
        for char in text:
            face = small if char.isdigit() else big
            pieces.append((char, face, self.draw.textlength(char, font=face) / SCALE))
        total = sum(width for _, _, width in pieces)
        x = centre[0] - (total / 2 if anchor == "m" else 0 if anchor == "l" else total)
        for char, face, width in pieces:
            dy = size * 0.32 if face is small else 0
            self.draw.text(((x) * SCALE, (centre[1] + dy) * SCALE), char, font=face, fill=colour, anchor="lm")
            x += width
        return total

    def formula_width(self, text: str, size) -> float:
        big, small = font(size), font(size * 0.72)
        return sum(self.draw.textlength(c, font=small if c.isdigit() else big) for c in text) / SCALE

    def box(self, rect, outline=INK, fill=PAPER, radius=8, width=1.5) -> None:
        x0, y0, x1, y1 = rect
        self.draw.rounded_rectangle([x0 * SCALE, y0 * SCALE, x1 * SCALE, y1 * SCALE], radius=radius * SCALE,
                                    outline=outline, fill=fill, width=round(width * SCALE))

    def arrow(self, a, b, colour=INK, width=1.6, head=7) -> None:
        angle = math.atan2(b[1] - a[1], b[0] - a[0])
        tip = b
        base = (b[0] - head * math.cos(angle), b[1] - head * math.sin(angle))
        self.line(a, base, colour, width)
        left = (base[0] + head * 0.45 * math.sin(angle), base[1] - head * 0.45 * math.cos(angle))
        right = (base[0] - head * 0.45 * math.sin(angle), base[1] + head * 0.45 * math.cos(angle))
        self.draw.polygon([(p[0] * SCALE, p[1] * SCALE) for p in (tip, left, right)], fill=colour)

    def save(self, name: str, colours: int = 48) -> None:
        small = self.image.resize((self.width, self.height), Image.LANCZOS)
        small = small.quantize(colours, method=Image.Quantize.FASTOCTREE, dither=Image.Dither.NONE)
        small.save(os.path.join(HERE, name), optimize=True)
        print("wrote", name, small.size)


# ---------------------------------------------------------------------------
# Structural formulas
# ---------------------------------------------------------------------------

def polygon_vertices(centre, radius, count, start_degrees):
    return [(centre[0] + radius * math.cos(math.radians(start_degrees + i * 360 / count)),
             centre[1] + radius * math.sin(math.radians(start_degrees + i * 360 / count)))
            for i in range(count)]


class Molecule:
    """Atoms in bond-length units (y up) and bonds; carbons of the skeleton carry no label."""

    def __init__(self) -> None:
        self.atoms = {}
        self.bonds = []

    def atom(self, name, position, label="", colour=INK):
        self.atoms[name] = (position, label, colour)

    def bond(self, a, b, order=1, inside=None):
        self.bonds.append((a, b, order, inside))

    def draw(self, canvas: Canvas, area, unit, size=13):
        """Draws the molecule centred in `area` (x0, y0, x1, y1 in pixels)."""
        xs = [p[0] for p, _, _ in self.atoms.values()]
        ys = [p[1] for p, _, _ in self.atoms.values()]
        origin = ((area[0] + area[2]) / 2 - (min(xs) + max(xs)) / 2 * unit,
                  (area[1] + area[3]) / 2 + (min(ys) + max(ys)) / 2 * unit)

        def place(point):
            return (origin[0] + point[0] * unit, origin[1] - point[1] * unit)

        def gap(label, ux, uy):
            # Distance from a label's centre to its box edge along the bond, plus a margin,
            # so that bonds stop short of the letters.
            if not label:
                return 0.0
            width = canvas.formula_width(label, size) / 2 + size * 0.2
            height = size * 0.55 + size * 0.2
            return min(width / abs(ux) if abs(ux) > 1e-6 else 1e9, height / abs(uy) if abs(uy) > 1e-6 else 1e9)

        def trimmed(a, b):
            (pa, la, _), (pb, lb, _) = self.atoms[a], self.atoms[b]
            pa, pb = place(pa), place(pb)
            length = math.dist(pa, pb)
            ux, uy = (pb[0] - pa[0]) / length, (pb[1] - pa[1]) / length
            ga, gb = gap(la, ux, uy), gap(lb, ux, uy)
            return (pa[0] + ux * ga, pa[1] + uy * ga), (pb[0] - ux * gb, pb[1] - uy * gb), (ux, uy)

        for a, b, order, inside in self.bonds:
            pa, pb, (ux, uy) = trimmed(a, b)
            if order == 1:
                canvas.line(pa, pb)
            elif inside is None:
                # A double bond outside a ring: two lines either side of the axis.
                off = unit * 0.07
                canvas.line((pa[0] - uy * off, pa[1] + ux * off), (pb[0] - uy * off, pb[1] + ux * off))
                canvas.line((pa[0] + uy * off, pa[1] - ux * off), (pb[0] + uy * off, pb[1] - ux * off))
            else:
                # A double bond in a ring: the second line inside, a little shorter.
                canvas.line(pa, pb)
                centre = place(inside)
                mid = ((pa[0] + pb[0]) / 2, (pa[1] + pb[1]) / 2)
                nx, ny = -uy, ux
                if (centre[0] - mid[0]) * nx + (centre[1] - mid[1]) * ny < 0:
                    nx, ny = -nx, -ny
                off, cut = unit * 0.16, 0.18
                qa = (pa[0] + (pb[0] - pa[0]) * cut + nx * off, pa[1] + (pb[1] - pa[1]) * cut + ny * off)
                qb = (pb[0] + (pa[0] - pb[0]) * cut + nx * off, pb[1] + (pa[1] - pb[1]) * cut + ny * off)
                canvas.line(qa, qb)
        for position, label, colour in self.atoms.values():
            if label:
                canvas.formula(place(position), label, size, colour)


def draw_ethanol():
    canvas = Canvas(360, 190)
    molecule = Molecule()
    atoms = {"C1": (0, 0, "C"), "C2": (1, 0, "C"), "O": (2, 0, "O"), "HO": (3, 0, "H"),
             "H1": (-1, 0, "H"), "H1u": (0, 1, "H"), "H1d": (0, -1, "H"),
             "H2u": (1, 1, "H"), "H2d": (1, -1, "H")}
    for name, (x, y, label) in atoms.items():
        molecule.atom(name, (x, y), label, OXYGEN if label == "O" else INK)
    for a, b in [("H1", "C1"), ("C1", "C2"), ("C2", "O"), ("O", "HO"), ("C1", "H1u"), ("C1", "H1d"),
                 ("C2", "H2u"), ("C2", "H2d")]:
        molecule.bond(a, b)
    molecule.draw(canvas, (0, 0, 360, 160), 50, size=16)
    canvas.formula((180, 170), "ethanol  C2H5OH", 13, GREY)
    canvas.save("ethanol.png")


def draw_caffeine():
    canvas = Canvas(380, 250)
    m = Molecule()
    six = (0.0, 0.0)
    c5, c6, n1, c2, n3, c4 = polygon_vertices(six, 1, 6, 30)
    five = (0.866 + 0.688, 0.0)
    m.atom("C5", c5); m.atom("C6", c6); m.atom("N1", n1, "N", NITROGEN); m.atom("C2", c2)
    m.atom("N3", n3, "N", NITROGEN); m.atom("C4", c4)
    r = 0.851
    n7 = (five[0] + r * math.cos(math.radians(72)), r * math.sin(math.radians(72)))
    c8 = (five[0] + r, 0.0)
    n9 = (n7[0], -n7[1])
    m.atom("N7", n7, "N", NITROGEN); m.atom("C8", c8); m.atom("N9", n9, "N", NITROGEN)
    m.atom("O6", (0, 2), "O", OXYGEN)
    m.atom("O2", (-1.732, -1), "O", OXYGEN)
    m.atom("Me1", (-1.732, 1), "H3C")
    m.atom("Me3", (0, -2), "CH3")
    m.atom("Me7", (n7[0] + math.cos(math.radians(72)), n7[1] + math.sin(math.radians(72))), "CH3")
    m.atom("H8", (c8[0] + 1, 0), "H")
    for a, b in [("N1", "C2"), ("C2", "N3"), ("N3", "C4"), ("C5", "C6"), ("C6", "N1"), ("C5", "N7"),
                 ("N7", "C8"), ("N9", "C4"), ("N1", "Me1"), ("N3", "Me3"), ("N7", "Me7"), ("C8", "H8")]:
        m.bond(a, b)
    m.bond("C4", "C5", 2, six)
    m.bond("C8", "N9", 2, five)
    m.bond("C6", "O6", 2)
    m.bond("C2", "O2", 2)
    m.draw(canvas, (0, 0, 380, 220), 44, size=15)
    canvas.formula((190, 235), "kofein  C8H10N4O2", 13, GREY)
    canvas.save("kofein.png")


def draw_nicotine():
    canvas = Canvas(380, 240)
    m = Molecule()
    ring = (0.0, 0.0)
    c4, c5, c6, n1, c2, c3 = polygon_vertices(ring, 1, 6, 90)
    # polygon_vertices walks counter-clockwise from 90 degrees: top, upper left, ...
    m.atom("C4", c4); m.atom("C5", c5); m.atom("C6", c6); m.atom("N1", n1, "N", NITROGEN)
    m.atom("C2", c2); m.atom("C3", c3)
    m.bond("N1", "C2", 2, ring); m.bond("C2", "C3"); m.bond("C3", "C4", 2, ring)
    m.bond("C4", "C5"); m.bond("C5", "C6", 2, ring); m.bond("C6", "N1")
    c2p = (c3[0] + 0.866, c3[1] + 0.5)
    r = 0.851
    centre = (c2p[0] + r * math.cos(math.radians(30)), c2p[1] + r * math.sin(math.radians(30)))
    n1p, c5p, c4p, c3p = [(centre[0] + r * math.cos(math.radians(a)), centre[1] + r * math.sin(math.radians(a)))
                          for a in (282, 354, 66, 138)]
    m.atom("C2p", c2p); m.atom("N1p", n1p, "N", NITROGEN); m.atom("C5p", c5p); m.atom("C4p", c4p)
    m.atom("C3p", c3p)
    m.atom("Me", (n1p[0] + math.cos(math.radians(282)), n1p[1] + math.sin(math.radians(282))), "CH3")
    for a, b in [("C3", "C2p"), ("C2p", "N1p"), ("N1p", "C5p"), ("C5p", "C4p"), ("C4p", "C3p"),
                 ("C3p", "C2p"), ("N1p", "Me")]:
        m.bond(a, b)
    m.draw(canvas, (0, 0, 380, 205), 46, size=15)
    canvas.formula((190, 225), "nikotin  C10H14N2", 13, GREY)
    canvas.save("nikotin.png")


def draw_phenethylamine(name: str, methylated: bool, formula: str):
    canvas = Canvas(420, 200)
    m = Molecule()
    ring = (0.0, 0.0)
    vertices = polygon_vertices(ring, 1, 6, 30)
    for index, point in enumerate(vertices):
        m.atom(f"R{index}", point)
    for index in range(6):
        m.bond(f"R{index}", f"R{(index + 1) % 6}", 2 if index % 2 == 0 else 1, ring)
    start = vertices[0]
    chain = [(start[0] + 0.866, start[1] - 0.5)]
    chain.append((chain[0][0] + 0.866, chain[0][1] + 0.5))
    nitrogen = (chain[1][0] + 0.866, chain[1][1] - 0.5)
    m.atom("Ca", chain[0]); m.atom("Cb", chain[1])
    m.atom("Me", (chain[1][0], chain[1][1] + 1), "CH3")
    m.atom("N", nitrogen, "NH" if methylated else "NH2", NITROGEN)
    m.bond("R0", "Ca"); m.bond("Ca", "Cb"); m.bond("Cb", "Me"); m.bond("Cb", "N")
    if methylated:
        m.atom("NMe", (nitrogen[0] + 0.866, nitrogen[1] + 0.5), "CH3")
        m.bond("N", "NMe")
    m.draw(canvas, (0, 0, 420, 168), 48, size=15)
    canvas.formula((210, 185), formula, 13, GREY)
    canvas.save(name)


# ---------------------------------------------------------------------------
# Diagrams
# ---------------------------------------------------------------------------

def group_box(canvas: Canvas, rect, title: str, members, colour) -> None:
    x0, y0, x1, y1 = rect
    canvas.box(rect, outline=colour, fill=PAPER, radius=7, width=1.6)
    # A band with rounded upper corners only: a rounded band plus a square lower half.
    canvas.draw.rounded_rectangle([x0 * SCALE, y0 * SCALE, x1 * SCALE, (y0 + 26) * SCALE], radius=7 * SCALE,
                                  fill=colour)
    canvas.draw.rectangle([x0 * SCALE, (y0 + 13) * SCALE, x1 * SCALE, (y0 + 26) * SCALE], fill=colour)
    canvas.text(((x0 + x1) / 2, y0 + 13), title, 12.5, PAPER, bold=True)
    y = y0 + 42
    for member in members:
        canvas.text(((x0 + x1) / 2, y), member, 11, INK)
        y += 18


def draw_groups():
    canvas = Canvas(600, 330)
    top = (200, 12, 400, 52)
    canvas.box(top, outline=INK, fill=(222, 230, 240), radius=9, width=1.8)
    canvas.text((300, 32), "Psychoaktivní látky", 15, INK, bold=True)
    groups = [
        ("SEDATIVA", "sedativa", ["alkohol, absint", "opiáty a opioidy", "nikotin"]),
        ("STIMULANTY", "stimulanty", ["kofein", "kokain", "amfetaminy", "MDMA"]),
        ("HALUCINOGENY", "halucinogeny", ["přírodní", "syntetické", "nootropní látky",
                                          "jiné psychotropní", "látky"]),
        ("KONOPÍ", "konopi", ["marihuana", "hašiš"]),
    ]
    width, gap, y0 = 132, 14, 100
    left = (600 - 4 * width - 3 * gap) / 2
    canvas.line((300, 52), (300, 74), INK, 1.6)
    first_mid = left + width / 2
    last_mid = left + 3 * (width + gap) + width / 2
    canvas.line((first_mid, 74), (last_mid, 74), INK, 1.6)
    for index, (title, key, members) in enumerate(groups):
        x0 = left + index * (width + gap)
        mid = x0 + width / 2
        canvas.arrow((mid, 74), (mid, y0 - 1), GROUP_COLOURS[key], 1.6, 7)
        bottom = y0 + 34 + 18 * len(members) + 10
        group_box(canvas, (x0, y0, x0 + width, max(bottom, 230)), title, members, GROUP_COLOURS[key])
    canvas.text((300, 268), "Dělení podle převažujícího účinku na psychiku:", 11, GREY, italic=True)
    canvas.text((300, 288), "tlumí – povzbuzuje – mění vnímání.", 11, GREY, italic=True)
    canvas.text((300, 308), "Mnohé látky působí více způsoby najednou.", 11, GREY, italic=True)
    canvas.save("skupiny.png", colours=64)


def draw_dependence_cycle():
    canvas = Canvas(520, 330)
    centre, radius = (260, 160), 112
    stages = ["užití látky", "příjemný účinek,\núleva", "odeznění účinku", "nepohoda, bažení\n(craving)"]
    positions = [(centre[0], centre[1] - radius), (centre[0] + radius * 1.55, centre[1]),
                 (centre[0], centre[1] + radius), (centre[0] - radius * 1.55, centre[1])]
    half = (78, 24)
    for (x, y), text in zip(positions, stages):
        canvas.box((x - half[0], y - half[1], x + half[0], y + half[1]), outline=INK, fill=(222, 230, 240),
                   radius=10, width=1.6)
        lines = text.split("\n")
        for row, line in enumerate(lines):
            canvas.text((x, y + (row - (len(lines) - 1) / 2) * 17), line, 12.5, INK, bold=(row == 0))
    # Arrows between the stages, clockwise.
    for index in range(4):
        (ax, ay), (bx, by) = positions[index], positions[(index + 1) % 4]
        if index == 0:
            a, b = (ax + half[0], ay), (bx, by - half[1] - 2)
        elif index == 1:
            a, b = (ax, ay + half[1]), (bx + half[0] + 2, by)
        elif index == 2:
            a, b = (ax - half[0], ay), (bx, by + half[1] + 2)
        else:
            a, b = (ax, ay - half[1]), (bx - half[0] - 2, by)
        # Leave each box sideways or downwards and turn once towards the next box.
        corner = (b[0], a[1]) if index % 2 == 0 else (a[0], b[1])
        canvas.line(a, corner, ACCENT, 2)
        canvas.arrow(corner, b, ACCENT, 2, 9)
    canvas.text(centre, "tolerance roste,", 12, ACCENT, italic=True)
    canvas.text((centre[0], centre[1] + 18), "kruh se utahuje", 12, ACCENT, italic=True)
    canvas.save("kruh_zavislosti.png")


def draw_opium_family():
    canvas = Canvas(600, 230)
    boxes = [
        ((12, 30, 142, 110), "mák setý", ["rostlina", "(makovice)"]),
        ((162, 30, 292, 110), "opium", ["zaschlá šťáva", "z makovic"]),
        ((312, 30, 442, 110), "alkaloidy opia", ["morfin, kodein,", "thebain"]),
        ((462, 30, 588, 110), "polosyntetické", ["heroin,", "hydromorfon"]),
    ]
    for (rect, title, lines) in boxes:
        x0, y0, x1, y1 = rect
        canvas.box(rect, outline=INK, fill=(222, 230, 240), radius=9, width=1.6)
        canvas.text(((x0 + x1) / 2, y0 + 20), title, 12.5, INK, bold=True)
        for row, line in enumerate(lines):
            canvas.text(((x0 + x1) / 2, y0 + 44 + row * 17), line, 11, INK)
    for index in range(3):
        x1 = boxes[index][0][2]
        x0 = boxes[index + 1][0][0]
        canvas.arrow((x1 + 2, 70), (x0 - 2, 70), ACCENT, 2, 9)
    synthetic = (162, 150, 442, 205)
    canvas.box(synthetic, outline=GREY, fill=PAPER, radius=9, width=1.4)
    canvas.text((302, 168), "plně syntetické opioidy", 12.5, INK, bold=True)
    canvas.text((302, 189), "methadon, fentanyl, tramadol, petidin …", 11, INK)
    canvas.text((302, 131), "působí na stejné opioidní receptory", 11, GREY, italic=True)
    canvas.save("opiaty.png")


def main():
    draw_ethanol()
    draw_caffeine()
    draw_nicotine()
    draw_phenethylamine("amfetamin.png", False, "amfetamin  C9H13N")
    draw_phenethylamine("metamfetamin.png", True, "metamfetamin  C10H15N")
    draw_groups()
    draw_dependence_cycle()
    draw_opium_family()


if __name__ == "__main__":
    main()
