#!/usr/bin/env python3
"""Writes the encyclopedia's documents data/0.rtf ... data/61.rtf from content/.

The articles live in content/articles/NN.txt in a small plain-text format
(see tools/content/README.md); pictures used by them in content/pictures/*.png.
The output is RTF as a word processor on a Central European system writes
it: code page 1250, Czech letters as \\'hh escapes, lines wrapped at about
200 characters. The output is deterministic, so --check can compare the
committed files with what this script would write.

Only the standard library is used, so any python3 >= 3.9 runs it.
"""
from __future__ import annotations

import argparse
import os
import re
import struct
import sys
from dataclasses import dataclass, field
from typing import Dict, List, Optional, Sequence, Tuple

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# The topic tree in pre-order: (caption, depth). The index in this list is the
# document's file number.
TOPICS: List[Tuple[str, int]] = [
    ("Kolem dokola LÁTEK", 0),
    ("Něco na úvod", 1),
    ("Definice", 1),
    ("SEDATIVA (antidepresiva)", 1),
    ("ALKOHOL", 2),
    ("Absint", 3),
    ("NARKOTIKA (opiáty)", 2),
    ("Opium", 3),
    ("Morfin", 3),
    ("Heroin", 3),
    ("Další opiáty", 3),
    ("Léčba po opiátech", 3),
    ("NIKOTIN", 2),
    ("STIMULANTY", 1),
    ("Kofein", 2),
    ("Kokain", 2),
    ("Psychoanaleptika", 2),
    ("Efedrin", 3),
    ("Kathin", 3),
    ("Budivé aminy (amfetamin, fenmetrazin)", 3),
    ("Metamfetamin", 3),
    ("MDMA (Exstasy)", 3),
    ("HALUCINOGENY", 1),
    ("Přírodní halucinogeny", 2),
    ("Meskalin", 3),
    ("DMT (DET, DPT)", 3),
    ("Muchomůrka červená", 3),
    ("Lysohlávka kopinatá", 3),
    ("Durman, rulík, blín", 3),
    ("Muškátový oříšek", 3),
    ("Další přírodní látky", 3),
    ("Syntetické halucinogeny", 2),
    ("LSD-25", 3),
    ("DOM, DOB", 3),
    ("2C-B (2C-D, 2C-E)", 3),
    ("PCP", 3),
    ("Ketamin", 3),
    ("Další (E4Euh, DIPT, ALD-52)", 3),
    ("Nootropní látky (chytré pilulky)", 2),
    ("Piracetam", 3),
    ("DMAE, cholin, lecitin", 3),
    ("Hydergin, sulbutiamin", 3),
    ("Vasopressin", 3),
    ("L-fenylalanin", 3),
    ("Pemolin", 3),
    ("Psychotropní látky jiných skupin", 2),
    ("Barbituráty", 3),
    ("Nebarbiturátová hypnotika", 3),
    ("Běžná analgetika obsahující fenacetin", 3),
    ("Neuroleptika", 3),
    ("Trankvilizéry", 3),
    ("Silná analgetika", 3),
    ("Methadonová skupina", 3),
    ("Těkavé látky", 3),
    ("Kysličník dusný", 3),
    ("Poppers (izopentylnitrit)", 3),
    ("KONOP\u013a (cannabis)", 1),
    ("Marihuana", 2),
    ("Hašiš", 2),
    ("Literatura", 1),
    ("Celá databáze", 1),
    ("FAQ...", 0),
]
WHOLE_DATABASE = 60

PLACEHOLDER_TEXT = "Článek k tomuto tématu se připravuje."
WHOLE_DATABASE_INTRO = (
    "Tento dokument obsahuje všechny články encyklopedie Kolem dokola látek "
    "za sebou, v pořadí stromu témat. Každý článek začíná na nové stránce. "
    "Hodí se pro tisk celé encyklopedie nebo pro hledání napříč všemi články."
)
WHOLE_DATABASE_CONTENTS = "Obsah"

# Links between topics: content/see_also.txt gives each topic its related
# topics; the article then ends in a "Viz též:" line of links with addresses
# of the program's own scheme, which the reader opens inside the program.
SEE_ALSO_FILE = "see_also.txt"
SEE_ALSO_LABEL = "Viz též:"
TOPIC_LINK = "kolemdokola:topic/%d"

LINE_WIDTH = 200            # word processors wrap their RTF output about here
SLACK = 16
TEXT_WIDTH_TWIPS = 5700     # table width: fits the viewer at the window's first size, and A4 in print
TWIPS_PER_PIXEL = 15        # pictures are drawn for 96 dpi


class ContentError(Exception):
    """A mistake in an article source, reported with its file and line."""


# ---------------------------------------------------------------------------
# Parsing the article format
# ---------------------------------------------------------------------------

@dataclass
class Block:
    kind: str                       # title, heading, para, bullets, numbers, table, note, picture, see_also
    lines: List[str] = field(default_factory=list)   # text of each item / paragraph / caption
    rows: List[List[str]] = field(default_factory=list)   # tables only
    picture: str = ""               # picture file name
    start: int = 1                  # first number of a numbered list
    line_no: int = 0


@dataclass
class Article:
    index: int
    title: str
    blocks: List[Block]
    source: str


NUMBERED = re.compile(r"^(\d+)\. (.*)$")
PICTURE = re.compile(r"^!\[(.*)\]\(([A-Za-z0-9_.-]+\.png)\)\s*$")
INLINE = re.compile(r"\*\*|\*")


def check_inline(text: str, where: str) -> None:
    """Rejects unbalanced ** and * so that a typo cannot make a whole article bold."""
    bold = italic = False
    for token in INLINE.findall(text):
        if token == "**":
            bold = not bold
        else:
            italic = not italic
    if bold or italic:
        raise ContentError(f"{where}: unclosed {'**' if bold else '*'} in: {text}")


def parse_article(index: int, text: str, source: str, pictures_dir: str) -> Article:
    caption = TOPICS[index][0]
    lines = text.replace("\r\n", "\n").replace("\r", "\n").split("\n")
    if lines and lines[0].startswith("\ufeff"):
        lines[0] = lines[0][1:]
    if not lines or lines[0].rstrip() != "# " + caption:
        raise ContentError(f"{source}:1: the first line must be '# {caption}'")

    blocks: List[Block] = [Block("title", [caption], line_no=1)]
    current: Optional[Block] = None

    def close() -> None:
        nonlocal current
        if current is not None:
            blocks.append(current)
            current = None

    for number, raw in enumerate(lines[1:], start=2):
        where = f"{source}:{number}"
        line = raw.replace("\t", " ").rstrip()
        if not line.strip():
            close()
            continue
        numbered = NUMBERED.match(line)
        picture = PICTURE.match(line)
        if line.startswith("## "):
            close()
            heading = line[3:].strip()
            check_inline(heading, where)
            blocks.append(Block("heading", [heading], line_no=number))
        elif line.startswith("#"):
            raise ContentError(f"{where}: only '# ' on the first line and '## ' headings are allowed")
        elif picture:
            close()
            name = picture.group(2)
            if not os.path.isfile(os.path.join(pictures_dir, name)):
                raise ContentError(f"{where}: no picture content/pictures/{name}")
            check_inline(picture.group(1), where)
            blocks.append(Block("picture", [picture.group(1).strip()], picture=name, line_no=number))
        elif line.startswith("- "):
            if current is None or current.kind != "bullets":
                close()
                current = Block("bullets", line_no=number)
            current.lines.append(line[2:].strip())
        elif numbered:
            if current is None or current.kind != "numbers":
                close()
                current = Block("numbers", start=int(numbered.group(1)), line_no=number)
            current.lines.append(numbered.group(2).strip())
        elif line.startswith("|"):
            if current is None or current.kind != "table":
                close()
                current = Block("table", line_no=number)
            if not line.endswith("|") or len(line) < 2:
                raise ContentError(f"{where}: a table row must start and end with '|'")
            cells = [cell.strip() for cell in line[1:-1].split("|")]
            if current.rows and len(cells) != len(current.rows[0]):
                raise ContentError(f"{where}: {len(cells)} cells, the table's first row has {len(current.rows[0])}")
            if all(re.fullmatch(r":?-+:?", cell) for cell in cells):
                raise ContentError(f"{where}: no separator rows in tables; the first row is the header")
            current.rows.append(cells)
        elif line.startswith(">"):
            body = line[1:].strip()
            if current is None or current.kind != "note":
                close()
                current = Block("note", [""], line_no=number)
            if not body:
                current.lines.append("")          # '>' alone starts a new paragraph in the note
            else:
                last = current.lines[-1]
                current.lines[-1] = (last + " " + body) if last else body
        else:
            text_line = line.strip()
            if current is not None and current.kind in ("bullets", "numbers"):
                # A wrapped list item continues on the next line.
                current.lines[-1] += " " + text_line
            elif current is not None and current.kind == "para":
                current.lines[0] += " " + text_line
            else:
                close()
                current = Block("para", [text_line], line_no=number)
        # Markup must balance within every item, paragraph line and cell.
        if current is not None:
            if current.kind == "table":
                for cell in current.rows[-1]:
                    check_inline(cell, where)
    close()

    for block in blocks:
        if block.kind in ("para", "bullets", "numbers", "note"):
            for item in block.lines:
                check_inline(item, f"{source}:{block.line_no}")
        if block.kind == "note":
            block.lines = [item for item in block.lines if item]
    return Article(index, caption, blocks, source)


def placeholder_article(index: int) -> Article:
    caption = TOPICS[index][0]
    return Article(index, caption,
                   [Block("title", [caption]), Block("para", [PLACEHOLDER_TEXT])], "(placeholder)")


# ---------------------------------------------------------------------------
# RTF writing
# ---------------------------------------------------------------------------

def encode_text(text: str, warnings: Optional[List[str]] = None, where: str = "") -> str:
    """Text as RTF in code page 1250: escapes, \\'hh for bytes >= 0x80, \\uN? beyond cp1250."""
    out: List[str] = []
    for char in text:
        if char in "\\{}":
            out.append("\\" + char)
            continue
        try:
            data = char.encode("cp1250")
        except UnicodeEncodeError:
            if warnings is not None:
                warnings.append(f"{where}: U+{ord(char):04X} is not in code page 1250")
            for unit in struct.unpack("<%dh" % (len(char.encode("utf-16-le")) // 2),
                                      char.encode("utf-16-le")):
                out.append(f"\\u{unit}?")
            continue
        for byte in data:
            if byte >= 0x80:
                out.append(f"\\'{byte:02x}")
            elif byte < 0x20:
                out.append(" ")
            else:
                out.append(chr(byte))
    return "".join(out)


FONT_TABLE = (
    "{\\fonttbl"
    "{\\f0\\froman\\fprq2\\fcharset238 Times New Roman;}"
    "{\\f1\\fswiss\\fprq2\\fcharset238 Arial;}"
    "{\\f2\\ftech\\fprq2\\fcharset2 Symbol;}"
    "}"
)
# 1 black, 2 dark blue (titles), 3 dark orange (note bar), 4 dark grey (notes,
# captions), 5 light blue-grey (table header shading), 6 mid grey (table rules)
COLOUR_TABLE = (
    "{\\colortbl ;"
    "\\red0\\green0\\blue0;"
    "\\red23\\green54\\blue93;"
    "\\red191\\green86\\blue0;"
    "\\red64\\green64\\blue64;"
    "\\red222\\green230\\blue240;"
    "\\red128\\green128\\blue128;"
    "}"
)
HEADER_FONTS = (
    "{\\rtf1\\ansi\\ansicpg1250\\deff0\\deflang1029" + FONT_TABLE + "\r\n"
    + COLOUR_TABLE + "\r\n"
)
HEADER_VIEW = (
    "{\\*\\generator make_documents 1.0;}"
    "\\paperw11906\\paperh16838\\margl1417\\margr850\\margt1701\\margb1417"
    "\\viewkind4\\uc1"
)

BODY = "\\plain\\f0\\fs24\\cf1 "
PARA = "\\pard\\sa120"


class RtfWriter:
    """Collects the body of one document."""

    def __init__(self, pictures_dir: str, warnings: List[str]) -> None:
        self.parts: List[str] = []
        self.pictures_dir = pictures_dir
        self.warnings = warnings
        self.where = ""
        self.numbered_lists: List[int] = []     # first number of each numbered list, in order

    def text(self, text: str) -> str:
        return encode_text(text, self.warnings, self.where)

    def runs(self, text: str, bold: bool = False) -> str:
        """Inline **bold** and *italic* as word processors write them: toggles, not groups."""
        out: List[str] = []
        is_bold = is_italic = False
        base_bold = bold
        for piece in re.split(r"(\*\*|\*)", text):
            if piece == "**":
                is_bold = not is_bold
                if not base_bold:
                    out.append("\\b " if is_bold else "\\b0 ")
            elif piece == "*":
                is_italic = not is_italic
                out.append("\\i " if is_italic else "\\i0 ")
            elif piece:
                out.append(self.text(piece))
        return "".join(out)

    def title(self, caption: str) -> None:
        self.parts.append("\\pard\\keepn\\sb0\\sa240\\plain\\f1\\fs40\\b\\cf2 " + self.text(caption) + "\\par\r\n")

    def heading(self, text: str) -> None:
        self.parts.append("\\pard\\keepn\\sb240\\sa120\\plain\\f1\\fs28\\b\\cf2 " + self.runs(text, bold=True) + "\\par\r\n")

    def paragraph(self, text: str) -> None:
        self.parts.append(PARA + BODY + self.runs(text) + "\\par\r\n")

    def bullets(self, items: Sequence[str]) -> None:
        # Lists as word processors write them since lists got their own table:
        # the bullet or number as written in \listtext, the list it belongs to in \ls.
        for position, item in enumerate(items):
            space = "\\sa120" if position == len(items) - 1 else "\\sa40"
            self.parts.append(
                "\\pard" + BODY + "{\\listtext\\f2\\'b7\\tab}\\ls1\\ilvl0\\fi-360\\li720\\tx720" + space + " "
                + self.runs(item) + "\\par\r\n")

    def numbers(self, items: Sequence[str], start: int) -> None:
        # Every numbered list is a list of its own, so that its numbering restarts.
        self.numbered_lists.append(start)
        override = 1 + len(self.numbered_lists)
        for position, item in enumerate(items):
            space = "\\sa120" if position == len(items) - 1 else "\\sa40"
            self.parts.append(
                "\\pard" + BODY + "{\\listtext\\f0 " + str(start + position) + ".\\tab}"
                "\\ls%d\\ilvl0\\fi-360\\li720\\tx720" % override + space + " " + self.runs(item) + "\\par\r\n")

    def note(self, paragraphs: Sequence[str]) -> None:
        for position, text in enumerate(paragraphs):
            before = "\\sb120" if position == 0 else "\\sb0"
            after = "\\sa200" if position == len(paragraphs) - 1 else "\\sa60"
            self.parts.append(
                "\\pard\\li567\\ri567" + before + after
                + "\\brdrl\\brdrs\\brdrw30\\brsp113\\brdrcf3 "
                + "\\plain\\f0\\fs24\\cf4\\i " + self.runs(text) + "\\i0\\par\r\n")

    def table(self, rows: Sequence[Sequence[str]]) -> None:
        columns = len(rows[0])
        weights = []
        for column in range(columns):
            texts = [re.sub(r"\*", "", row[column]) for row in rows]
            longest = max(len(text) for text in texts)
            # A column never narrower than its longest word (bold headers run wider).
            longest_word = max(len(word) for text in texts for word in (text.split() or [""]))
            weights.append(max(8, min(40, longest), longest_word + 4))
        total = sum(weights)
        edges, position = [], 0
        for column, weight in enumerate(weights):
            position = (TEXT_WIDTH_TWIPS if column == columns - 1
                        else position + TEXT_WIDTH_TWIPS * weight // total)
            edges.append(position)
        border = "\\brdrs\\brdrw10\\brdrcf6 "
        for row_index, row in enumerate(rows):
            header = row_index == 0
            parts = ["\\trowd\\trgaph108\\trleft0\\trpaddl108\\trpaddr108\\trpaddfl3\\trpaddfr3"]
            if header:
                parts.append("\\trhdr")
            for edge in edges:
                parts.append("\\clbrdrt" + border + "\\clbrdrl" + border + "\\clbrdrb" + border + "\\clbrdrr" + border)
                if header:
                    parts.append("\\clcbpat5")
                parts.append("\\cellx%d" % edge)
            parts.append("\r\n\\pard\\intbl\\sb40\\sa40" + "\\plain\\f0\\fs22\\cf1 ")
            for cell in row:
                if header:
                    parts.append("\\b " + self.runs(cell, bold=True) + "\\b0\\cell ")
                else:
                    parts.append(self.runs(cell) + "\\cell ")
            parts.append("\\row\r\n")
            self.parts.append("".join(parts))
        # Word processors end a table with a plain paragraph; it also keeps
        # the next block from joining the table.
        self.parts.append("\\pard\\sa120" + BODY + "\\par\r\n")

    def picture(self, name: str, caption: str) -> None:
        data = read_file(os.path.join(self.pictures_dir, name))
        width, height = png_size(data, name)
        # Shown no wider than the text column, keeping the picture's proportions.
        goal_width = min(width * TWIPS_PER_PIXEL, TEXT_WIDTH_TWIPS)
        goal_height = height * TWIPS_PER_PIXEL * goal_width // (width * TWIPS_PER_PIXEL)
        self.parts.append(
            "\\pard\\qc\\keepn\\sb120\\sa60" + BODY
            + "{\\pict\\pngblip\\picw%d\\pich%d\\picwgoal%d\\pichgoal%d\r\n"
            % (width, height, goal_width, goal_height)
            + data.hex() + "}\\par\r\n")
        if caption:
            self.parts.append("\\pard\\qc\\sa200\\plain\\f0\\fs20\\cf4\\i " + self.runs(caption) + "\\i0\\par\r\n")

    def see_also(self, topics: Sequence[int]) -> None:
        links = []
        for topic in topics:
            links.append("{\\field{\\*\\fldinst HYPERLINK \"" + TOPIC_LINK % topic + "\"}"
                         "{\\fldrslt {\\ul\\cf2 " + self.text(TOPICS[topic][0]) + "}}}")
        self.parts.append(PARA + "\\sb120" + BODY + "\\b " + self.text(SEE_ALSO_LABEL) + "\\b0  "
                          + ", ".join(links) + "\\par\r\n")

    def page_break(self) -> None:
        self.parts.append("\\pard" + BODY + "\\page\r\n")

    def article(self, article: Article) -> None:
        for block in article.blocks:
            self.where = f"{article.source}:{block.line_no}"
            if block.kind == "title":
                self.title(block.lines[0])
            elif block.kind == "heading":
                self.heading(block.lines[0])
            elif block.kind == "para":
                self.paragraph(block.lines[0])
            elif block.kind == "bullets":
                self.bullets(block.lines)
            elif block.kind == "numbers":
                self.numbers(block.lines, block.start)
            elif block.kind == "note":
                self.note(block.lines)
            elif block.kind == "table":
                self.table(block.rows)
            elif block.kind == "picture":
                self.picture(block.picture, block.lines[0])
            elif block.kind == "see_also":
                self.see_also([int(topic) for topic in block.lines])

    def list_tables(self) -> str:
        """The list table: list 1 is the bullet list, then one list per numbered list."""
        lists = ["{\\list\\listtemplateid1\\listsimple{\\listlevel\\levelnfc23\\leveljc0\\levelfollow0"
                 "\\levelstartat1\\levelindent0{\\leveltext\\'01\\'b7;}{\\levelnumbers;}\\f2\\fi-360\\li720}"
                 "\\listid1}"]
        overrides = ["{\\listoverride\\listid1\\listoverridecount0\\ls1}"]
        for number, start in enumerate(self.numbered_lists, start=2):
            lists.append("{\\list\\listtemplateid%d\\listsimple{\\listlevel\\levelnfc0\\leveljc0\\levelfollow0"
                         "\\levelstartat%d\\levelindent0{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360\\li720}"
                         "\\listid%d}" % (number, start, number))
            overrides.append("{\\listoverride\\listid%d\\listoverridecount0\\ls%d}" % (number, number))
        return ("{\\*\\listtable" + "".join(lists) + "}\r\n"
                "{\\*\\listoverridetable" + "".join(overrides) + "}\r\n")

    def document(self) -> bytes:
        body = (HEADER_FONTS + self.list_tables() + HEADER_VIEW + "\r\n"
                + "".join(self.parts) + "}\r\n")
        return wrap_lines(body).encode("ascii")


TOKEN = re.compile(r"\\'[0-9a-fA-F]{2}|\\[a-zA-Z]+(?:-?\d+)? ?|\\.|\r\n|.", re.S)


def wrap_lines(rtf: str, width: int = LINE_WIDTH) -> str:
    """Breaks lines near `width` between tokens, never inside a control word.

    RTF readers ignore CR and LF outside control words, so a break between two
    tokens changes nothing in the document, as in files from word processors.
    A break goes before a space or a control word where one comes soon enough,
    else (picture data, long words) anywhere between tokens.
    """
    out: List[str] = []
    column = 0
    for token in TOKEN.findall(rtf):
        if token == "\r\n":
            out.append(token)
            column = 0
            continue
        if column > 0 and (column + len(token) > width + SLACK
                           or (column >= width - SLACK and token[0] in "\\{} ")):
            out.append("\r\n")
            column = 0
        out.append(token)
        column += len(token)
    return "".join(out)


def read_file(path: str) -> bytes:
    with open(path, "rb") as handle:
        return handle.read()


def png_size(data: bytes, name: str) -> Tuple[int, int]:
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise ContentError(f"content/pictures/{name}: not a PNG file")
    return struct.unpack(">II", data[16:24])


# ---------------------------------------------------------------------------
# The documents
# ---------------------------------------------------------------------------

def load_articles(content_dir: str) -> Dict[int, Article]:
    articles: Dict[int, Article] = {}
    articles_dir = os.path.join(content_dir, "articles")
    pictures_dir = os.path.join(content_dir, "pictures")
    errors: List[str] = []
    for index in range(len(TOPICS)):
        if index == WHOLE_DATABASE:
            continue
        name = "%02d.txt" % index
        path = os.path.join(articles_dir, name)
        if not os.path.exists(path):
            articles[index] = placeholder_article(index)
            continue
        try:
            text = read_file(path).decode("utf-8")
        except UnicodeDecodeError as error:
            errors.append(f"content/articles/{name}: not UTF-8 ({error})")
            continue
        try:
            articles[index] = parse_article(index, text, "content/articles/" + name, pictures_dir)
        except ContentError as error:
            errors.append(str(error))
    if os.path.exists(os.path.join(articles_dir, "%02d.txt" % WHOLE_DATABASE)):
        errors.append("content/articles/60.txt: topic 60 is built from all the others; remove the file")
    if errors:
        raise ContentError("\n".join(errors))
    return articles


def load_see_also(content_dir: str) -> Dict[int, List[int]]:
    """The related topics of each topic; an absent file means none."""
    path = os.path.join(content_dir, SEE_ALSO_FILE)
    if not os.path.exists(path):
        return {}
    related: Dict[int, List[int]] = {}
    errors: List[str] = []
    for number, line in enumerate(read_file(path).decode("utf-8").splitlines(), start=1):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        where = f"content/{SEE_ALSO_FILE}:{number}"
        match = re.fullmatch(r"(\d+):\s*(\d+(?:\s*,\s*\d+)*)", line)
        if not match:
            errors.append(f"{where}: expected 'N: N, N, ...'")
            continue
        topic = int(match.group(1))
        targets = [int(t) for t in match.group(2).split(",")]
        valid = range(len(TOPICS))
        if topic not in valid or topic == WHOLE_DATABASE or topic in related:
            errors.append(f"{where}: topic {topic} cannot take a line here")
        elif any(t not in valid or t in (topic, WHOLE_DATABASE) for t in targets) or len(set(targets)) != len(targets):
            errors.append(f"{where}: links only to other topics, each once, never to {WHOLE_DATABASE}")
        else:
            related[topic] = targets
    if errors:
        raise ContentError("\n".join(errors))
    return related


def whole_database(articles: Dict[int, Article], writer: RtfWriter) -> None:
    writer.title(TOPICS[WHOLE_DATABASE][0])
    writer.paragraph(WHOLE_DATABASE_INTRO)
    writer.heading(WHOLE_DATABASE_CONTENTS)
    for index, (caption, depth) in enumerate(TOPICS):
        if index == WHOLE_DATABASE:
            continue
        indent = 360 + 360 * depth
        style = "\\b " if depth <= 1 else ""
        writer.parts.append("\\pard\\li%d\\sa20" % indent + BODY + style + writer.text(caption) + "\\par\r\n")
    for index in range(len(TOPICS)):
        if index == WHOLE_DATABASE:
            continue
        writer.page_break()
        writer.article(articles[index])


def build_documents(content_dir: str, warnings: List[str]) -> Dict[str, bytes]:
    articles = load_articles(content_dir)
    for topic, targets in load_see_also(content_dir).items():
        articles[topic].blocks.append(Block("see_also", [str(t) for t in targets]))
    pictures_dir = os.path.join(content_dir, "pictures")
    documents: Dict[str, bytes] = {}
    for index in range(len(TOPICS)):
        writer = RtfWriter(pictures_dir, warnings)
        if index == WHOLE_DATABASE:
            whole_database(articles, writer)
        else:
            writer.article(articles[index])
        documents["%d.rtf" % index] = writer.document()
    return documents


def word_count(article: Article) -> int:
    words = 0
    for block in article.blocks:
        for text in block.lines + [cell for row in block.rows for cell in row]:
            words += len(re.findall(r"\w+", text))
    return words


def main(argv: Optional[Sequence[str]] = None) -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--content", default=os.path.join(ROOT, "content"), help="the article sources (default: content/)")
    parser.add_argument("--out", default=os.path.join(ROOT, "data"), help="where to write N.rtf (default: data/)")
    parser.add_argument("--check", action="store_true",
                        help="write nothing; exit 1 naming every file in --out that differs from what would be written")
    parser.add_argument("--stats", action="store_true", help="also print the word count of every article")
    args = parser.parse_args(argv)

    warnings: List[str] = []
    try:
        documents = build_documents(args.content, warnings)
    except ContentError as error:
        print(error, file=sys.stderr)
        return 2
    for warning in warnings:
        print("warning:", warning, file=sys.stderr)

    if args.stats:
        for index, article in sorted(load_articles(args.content).items()):
            print("%2d %5d words  %s" % (index, word_count(article), article.title))

    if args.check:
        differing = []
        for name, data in documents.items():
            path = os.path.join(args.out, name)
            if not os.path.isfile(path) or read_file(path) != data:
                differing.append(name)
        if differing:
            print("out of date (run tools/content/make_documents.py): " + " ".join(differing), file=sys.stderr)
            return 1
        return 0

    os.makedirs(args.out, exist_ok=True)
    written = 0
    for name, data in documents.items():
        path = os.path.join(args.out, name)
        if os.path.isfile(path) and read_file(path) == data:
            continue
        with open(path + ".tmp", "wb") as handle:
            handle.write(data)
        os.replace(path + ".tmp", path)
        written += 1
    print(f"{written} of {len(documents)} documents written to {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
