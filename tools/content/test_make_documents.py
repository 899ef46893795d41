"""Tests of the document generator: the article format, the RTF it writes, --check."""
from __future__ import annotations

import contextlib
import io
import os
import re
import shutil
import tempfile
import unittest

import make_documents as md

PICTURES = os.path.join(md.ROOT, "content", "pictures")


def rtf_text(rtf: str) -> str:
    """A small independent RTF reader: the visible text of the generated files.

    Skips the font and colour tables and {\\*...} groups, decodes \\'hh in cp1250
    and \\uN with one fallback character, and writes paragraphs as lines and
    table cells separated by '|'. Picture data is left out.
    """
    out = []
    skip_depth = None
    depth = 0
    pending_skip = 0
    tokens = re.finditer(r"\\'([0-9a-fA-F]{2})|\\([a-z]+)(-?\d+)? ?|\\([^a-z])|([{}])|(\r\n)|([^\\{}\r\n]+)", rtf)
    destination_next = False
    for match in tokens:
        hexbyte, word, number, symbol, brace, newline, text = match.groups()
        if brace == "{":
            depth += 1
            destination_next = True
            continue
        if brace == "}":
            if skip_depth is not None and depth == skip_depth:
                skip_depth = None
            depth -= 1
            continue
        starts_group = destination_next
        destination_next = False
        if newline:
            continue
        if skip_depth is not None:
            continue
        if symbol == "*" and starts_group:
            skip_depth = depth
            continue
        if word in ("fonttbl", "colortbl", "pict") and starts_group:
            skip_depth = depth
            continue
        if pending_skip and (hexbyte or text):
            pending_skip -= 1
            if text:
                text = text[1:]
            else:
                continue
        if hexbyte:
            out.append(bytes([int(hexbyte, 16)]).decode("cp1250"))
        elif word == "par":
            out.append("\n")
        elif word == "cell":
            out.append("|")
        elif word == "row":
            out.append("\n")
        elif word == "tab":
            out.append(" ")
        elif word == "page":
            out.append("\f")
        elif word == "u":
            value = int(number)
            out.append(chr(value + 65536 if value < 0 else value))
            pending_skip = 1
        elif symbol in ("\\", "{", "}"):
            out.append(symbol)
        elif text:
            out.append(text)
    joined = "".join(out)
    # Join UTF-16 surrogate pairs written as two \u words.
    return joined.encode("utf-16", "surrogatepass").decode("utf-16")


class ContentDir:
    """A temporary content/ with the given articles and the real pictures."""

    def __init__(self, articles):
        self.root = tempfile.mkdtemp()
        os.makedirs(os.path.join(self.root, "articles"))
        shutil.copytree(PICTURES, os.path.join(self.root, "pictures"))
        for index, text in articles.items():
            with open(os.path.join(self.root, "articles", "%02d.txt" % index), "w", encoding="utf-8") as handle:
                handle.write(text)

    def __enter__(self):
        return self.root

    def __exit__(self, *exc):
        shutil.rmtree(self.root)


SAMPLE = """# Heroin

Úvodní odstavec s **tučným** a *kurzívou*,
pokračuje na dalším řádku: příliš žluťoučký kůň úpěl ďábelské ódy.

## Účinky a rizika

- první položka
- druhá položka,
  zalomená do dvou řádků
- znaky \\ { } „uvozovky“ – 40 °C

1. krok první
2. krok druhý

| Účinek | Riziko |
| úleva | **předávkování** |
| útlum | závislost |

> Pozor: tohle je poznámka
> na dvou řádcích.
>
> Druhý odstavec poznámky.

![Kofein](kofein.png)
"""


class EncodingTest(unittest.TestCase):
    def test_characters(self):
        cases = [
            ("abc", "abc"),
            ("\\{}", "\\\\\\{\\}"),
            ("čřž", "\\'e8\\'f8\\'9e"),
            ("KONOP\u013a", "KONOP\\'e5"),
            ("„a“ – 5 °", "\\'84a\\'93 \\'96 5 \\'b0"),
            ("π", "\\u960?"),
            ("\u2192", "\\u8594?"),
            ("\uffe1", "\\u-31?"),
            ("\U0001F600", "\\u-10179?\\u-8704?"),
        ]
        for text, expected in cases:
            with self.subTest(text=text):
                warnings = []
                self.assertEqual(md.encode_text(text, warnings), expected)
                self.assertEqual(bool(warnings), "\\u" in expected)

    def test_round_trip_through_an_independent_reader(self):
        text = "Příliš žluťoučký kůň úpěl ďábelské ódy – „ĽŠČŤŽÝÁÍÉ“ \\{x} ĺ π 😀"
        writer = md.RtfWriter(PICTURES, [])
        writer.paragraph(text)
        self.assertEqual(rtf_text(writer.document().decode("ascii")).strip(), text)


class WrapTest(unittest.TestCase):
    def test_breaks_lines_without_splitting_control_words(self):
        writer = md.RtfWriter(PICTURES, [])
        writer.paragraph(("slovo \\{č\\} " * 80) + "x" * 500)
        writer.picture("skupiny.png", "")
        flat = md.HEADER_FONTS + md.HEADER_VIEW + "\r\n" + "".join(writer.parts) + "}\r\n"
        wrapped = md.wrap_lines(flat)
        self.assertEqual(wrapped.replace("\r\n", ""), flat.replace("\r\n", ""))
        for line in wrapped.split("\r\n"):
            self.assertLessEqual(len(line), md.LINE_WIDTH + md.SLACK)
        # A line must not end inside a control word or a \'hh escape.
        unescaped = r"(?<!\\)(?:\\\\)*"   # a backslash that is not itself escaped
        self.assertIsNone(re.search(unescaped + r"\\(?:'[0-9a-f]?\r\n|\r\n|[a-z]+-?\r\n[a-z0-9])", wrapped))
        self.assertEqual(rtf_text(wrapped), rtf_text(flat))


class ParseTest(unittest.TestCase):
    def test_every_block_kind(self):
        article = md.parse_article(9, SAMPLE, "sample", PICTURES)
        kinds = [block.kind for block in article.blocks]
        self.assertEqual(kinds, ["title", "para", "heading", "bullets", "numbers", "table", "note", "picture"])
        blocks = article.blocks
        self.assertEqual(blocks[1].lines, ["Úvodní odstavec s **tučným** a *kurzívou*, pokračuje na dalším řádku: "
                                           "příliš žluťoučký kůň úpěl ďábelské ódy."])
        self.assertEqual(blocks[3].lines[1], "druhá položka, zalomená do dvou řádků")
        self.assertEqual(blocks[4].lines, ["krok první", "krok druhý"])
        self.assertEqual(blocks[5].rows, [["Účinek", "Riziko"], ["úleva", "**předávkování**"], ["útlum", "závislost"]])
        self.assertEqual(blocks[6].lines, ["Pozor: tohle je poznámka na dvou řádcích.", "Druhý odstavec poznámky."])
        self.assertEqual((blocks[7].picture, blocks[7].lines), ("kofein.png", ["Kofein"]))

    def test_rtf_of_every_block_kind(self):
        writer = md.RtfWriter(PICTURES, [])
        writer.article(md.parse_article(9, SAMPLE, "sample", PICTURES))
        rtf = writer.document().decode("ascii")
        self.assertTrue(rtf.startswith("{\\rtf1\\ansi\\ansicpg1250\\deff0"))
        self.assertIn("\\fcharset238 Times New Roman;", rtf)
        self.assertIn("\\fcharset238 Arial;", rtf)
        self.assertEqual(rtf.count("{"), rtf.count("}") + rtf.count("\\{") - rtf.count("\\}"))
        self.assertEqual(rtf.count("{\\listtext\\f2\\'b7\\tab}\\ls1\\ilvl0"), 3)
        self.assertIn("{\\listtext\\f0 2.\\tab}\\ls2\\ilvl0", rtf)
        self.assertIn("{\\listoverride\\listid2\\listoverridecount0\\ls2}", rtf)
        self.assertEqual(rtf.count("\\row"), 3)
        self.assertEqual(rtf.count("\\cellx"), 6)
        self.assertRegex(rtf, r"\{\\pict\\pngblip\\picw380\\pich250\\picwgoal5700\\pichgoal3750\r\n89504e47")
        text = rtf_text(rtf)
        for expected in ["Heroin\n", "Účinky a rizika\n", "\u00b7 druhá položka, zalomená do dvou řádků\n",
                         "2. krok druhý\n", "Účinek|Riziko|\n", "útlum|závislost|\n",
                         "znaky \\ { } „uvozovky“ – 40 °C", "Druhý odstavec poznámky.\n", "Kofein\n"]:
            self.assertIn(expected, text)

    def test_mistakes_are_reported_with_their_line(self):
        cases = [
            ("# Heroinn\n", "sample:1: the first line must be '# Heroin'"),
            ("# Heroin\n\nText **tučně\n", "unclosed **"),
            ("# Heroin\n\n- *kurzíva\n", "unclosed *"),
            ("# Heroin\n\n| a | b |\n| c |\n", "sample:4: 1 cells"),
            ("# Heroin\n\n| a | b |\n|---|---|\n", "sample:4: no separator rows"),
            ("# Heroin\n\n| a | b\n", "sample:3: a table row must start and end"),
            ("# Heroin\n\n![Obrázek](chybi.png)\n", "sample:3: no picture"),
            ("# Heroin\n\n### Nadpis\n", "sample:3: only '# '"),
        ]
        for text, message in cases:
            with self.subTest(text=text):
                with self.assertRaises(md.ContentError) as caught:
                    md.parse_article(9, text, "sample", PICTURES)
                self.assertIn(message, str(caught.exception))


class DocumentsTest(unittest.TestCase):
    def test_placeholders_and_whole_database(self):
        with ContentDir({0: "# Kolem dokola LÁTEK\n\nÚvod.\n", 9: SAMPLE,
                         61: "# FAQ...\n\nOtázky.\n"}) as content:
            documents = md.build_documents(content, [])
        self.assertEqual(sorted(documents), sorted("%d.rtf" % i for i in range(62)))
        self.assertEqual(rtf_text(documents["8.rtf"].decode("ascii")), "Morfin\n" + md.PLACEHOLDER_TEXT + "\n")
        self.assertEqual(rtf_text(documents["56.rtf"].decode("ascii")).split("\n")[0], "KONOPĺ (cannabis)")
        whole = rtf_text(documents["60.rtf"].decode("ascii"))
        pages = whole.split("\f")
        self.assertEqual(len(pages), 62)          # the title page and 61 articles
        self.assertTrue(pages[0].startswith("Celá databáze\n"))
        titles = [page.lstrip("\n").split("\n")[0] for page in pages[1:]]
        self.assertEqual(titles, [caption for index, (caption, _) in enumerate(md.TOPICS) if index != 60])
        self.assertIn("Úvodní odstavec s tučným a kurzívou", pages[10])

    def test_see_also_lines_link_related_topics(self):
        with ContentDir({9: SAMPLE}) as content:
            with open(os.path.join(content, md.SEE_ALSO_FILE), "w", encoding="utf-8") as handle:
                handle.write("# comment\n9: 8, 56\n")
            documents = md.build_documents(content, [])
        heroin = documents["9.rtf"].decode("ascii")
        self.assertTrue(rtf_text(heroin).endswith("Viz též: Morfin, KONOPĺ (cannabis)\n"))
        self.assertIn('{\\field{\\*\\fldinst HYPERLINK "kolemdokola:topic/8"}{\\fldrslt ', heroin)
        self.assertIn('HYPERLINK "kolemdokola:topic/56"', heroin)
        self.assertNotIn("HYPERLINK", documents["8.rtf"].decode("ascii"))
        # The whole database carries the article with its links.
        self.assertIn('HYPERLINK "kolemdokola:topic/8"', documents["60.rtf"].decode("ascii"))

    def test_bad_see_also_lines_are_refused(self):
        for line in ["9 8", "9: 9", "9: 60", "60: 9", "9: 62", "9: 8, 8", "x: 1"]:
            with self.subTest(line=line), ContentDir({}) as content:
                with open(os.path.join(content, md.SEE_ALSO_FILE), "w", encoding="utf-8") as handle:
                    handle.write(line + "\n")
                with self.assertRaises(md.ContentError):
                    md.build_documents(content, [])

    def test_source_for_the_whole_database_is_refused(self):
        with ContentDir({60: "# Celá databáze\n"}) as content:
            with self.assertRaises(md.ContentError):
                md.build_documents(content, [])

    def test_check_names_differing_files_and_writes_nothing(self):
        with ContentDir({9: SAMPLE}) as content, tempfile.TemporaryDirectory() as out:
            quiet = contextlib.redirect_stdout(io.StringIO())
            with quiet:
                self.assertEqual(md.main(["--content", content, "--out", out]), 0)
            self.assertEqual(md.main(["--content", content, "--out", out, "--check"]), 0)
            with open(os.path.join(out, "9.rtf"), "ab") as handle:
                handle.write(b" ")
            os.remove(os.path.join(out, "61.rtf"))
            errors = io.StringIO()
            with contextlib.redirect_stderr(errors):
                self.assertEqual(md.main(["--content", content, "--out", out, "--check"]), 1)
            self.assertIn("9.rtf", errors.getvalue())
            self.assertIn("61.rtf", errors.getvalue())
            self.assertNotIn("8.rtf", errors.getvalue())
            self.assertFalse(os.path.exists(os.path.join(out, "61.rtf")))

    def test_output_is_deterministic(self):
        with ContentDir({9: SAMPLE}) as content:
            self.assertEqual(md.build_documents(content, []), md.build_documents(content, []))


if __name__ == "__main__":
    unittest.main()
