#!/usr/bin/env python3
"""Writes a large RTF document in cp1250 shaped like a word processor's output:
font and colour tables, a style sheet, document info, headings, paragraphs with
bold and italic runs, bulleted lists and a few tables.

Usage: gen_rtf.py OUTPUT [SIZE_IN_BYTES]   (default about 2 MB)
"""
import random
import sys

WORDS = ("látka droga účinek závislost organismus psychika riziko pomoc léčba dávka mozek nervový systém "
         "krátkodobý dlouhodobý příznak odvykání tolerance předávkování člověk společnost zdraví užívání "
         "stimulační tlumivý halucinogenní přírodní syntetický žluťoučký kůň úpěl ďábelské ódy").split()


def rtf_text(text):
    out = []
    for ch in text:
        code = ord(ch)
        if code < 128:
            out.append("\\" + ch if ch in "\\{}" else ch)
        else:
            out.append("\\'%02x" % ch.encode("cp1250")[0])
    return "".join(out)


def sentence(rng):
    words = [rng.choice(WORDS) for _ in range(rng.randint(6, 18))]
    return " ".join(words).capitalize() + "."


def paragraph(rng):
    parts = []
    for _ in range(rng.randint(2, 6)):
        text = rtf_text(sentence(rng))
        kind = rng.random()
        if kind < 0.15:
            parts.append("\\b " + text + "\\b0 ")
        elif kind < 0.25:
            parts.append("\\i " + text + "\\i0 ")
        elif kind < 0.3:
            parts.append("{\\cf3\\ul " + text + "}")
        else:
            parts.append(text + " ")
    return "\\pard\\sa120\\sl276\\slmult1\\qj\\plain\\f0\\fs24\\cf1 " + "".join(parts) + "\\par\n"


def heading(rng, level):
    size = 36 if level == 1 else 28
    return ("\\pard\\keepn\\sb240\\sa120\\plain\\f1\\fs%d\\b\\cf2 %s\\par\n" % (size, rtf_text(sentence(rng)[:40])))


def bullets(rng):
    out = []
    for _ in range(rng.randint(3, 6)):
        out.append("{\\listtext\\pard\\plain\\f2\\fs24 \\'b7\\tab}\\pard\\fi-360\\li720\\sa60\\ls1\\plain\\f0\\fs24 "
                   + rtf_text(sentence(rng)) + "\\par\n")
    return "".join(out)


def table(rng):
    out = []
    for row in range(rng.randint(3, 8)):
        out.append("\\trowd\\trgaph108\\trleft-108")
        for cell in range(3):
            shade = "\\clcbpat5" if row == 0 else ""
            out.append("\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
                       "\\clbrdrr\\brdrs\\brdrw10%s\\cellx%d" % (shade, 3000 * (cell + 1)))
        out.append("\n")
        for cell in range(3):
            out.append("\\pard\\intbl\\plain\\f0\\fs20 %s\\cell " % rtf_text(" ".join(rng.choice(WORDS) for _ in range(4))))
        out.append("\\row\n")
    return "".join(out) + "\\pard\n"


def document(size, seed=1):
    rng = random.Random(seed)
    head = ("{\\rtf1\\ansi\\ansicpg1250\\deff0\\deflang1029"
            "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset238 Times New Roman;}{\\f1\\fswiss\\fprq2\\fcharset238 Arial;}"
            "{\\f2\\ftech\\fprq2\\fcharset2 Symbol;}}\n"
            "{\\colortbl ;\\red0\\green0\\blue0;\\red23\\green54\\blue93;\\red0\\green0\\blue255;"
            "\\red64\\green64\\blue64;\\red222\\green230\\blue240;}\n"
            "{\\stylesheet{\\ql \\f0\\fs24 Normal;}{\\s1\\ql\\keepn\\sb240\\sa120\\f1\\fs36\\b heading 1;}}\n"
            "{\\info{\\title Benchmark}{\\author gen_rtf}}\n"
            "\\paperw11906\\paperh16838\\margl1417\\margr850\\margt1701\\margb1417\\viewkind4\\uc1\n")
    body = []
    length = len(head)
    while length < size:
        piece = heading(rng, 1) if rng.random() < 0.05 else ""
        roll = rng.random()
        if roll < 0.02:
            piece += table(rng)
        elif roll < 0.1:
            piece += bullets(rng)
        else:
            piece += paragraph(rng)
        body.append(piece)
        length += len(piece)
    return head + "".join(body) + "}\n"


if __name__ == "__main__":
    target = int(sys.argv[2]) if len(sys.argv) > 2 else 2 * 1024 * 1024
    with open(sys.argv[1], "w", encoding="ascii", newline="\n") as out:
        out.write(document(target))
