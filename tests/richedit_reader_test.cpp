// The RTF and plain-text readers: input bytes -> text (CR LF breaks) and formats.
#include "platform/richedit/rtfreader.h"
#include "platform/richedit/textpositions.h"
#include "tests/test_images.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextLayout>
#include <QTextTable>
#include <functional>
#include <gtest/gtest.h>

// Readable failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Builds a fresh index over the whole document on every call, so each call costs a full pass; the
// text it returns writes every break as CR LF, which is the form every expected string in these
// tests uses.
QString viewerText(const QTextDocument& document) {
    richedit::LineBreakIndex index;
    index.rebuild(document);
    return index.text();
}

// The format of the character at a text index (CR LF counting).
QTextCharFormat formatAt(const QTextDocument& document, int textIndex) {
    // The index turns a text index, where CR LF counts as two characters, into a document position
    // before any block lookup; without it, every index after the first break would point one place
    // too far per break.
    richedit::LineBreakIndex index;
    index.rebuild(document);
    const int position = index.toDocumentPosition(textIndex);
    const QTextBlock block = document.findBlock(position);
    // A position at a block's end lies in no fragment, because contains() excludes a fragment's
    // end, so such a position falls through to the empty format below.
    for (auto it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().contains(position))
            return it.fragment().charFormat();
    return {};
}

// Gives the format of the block that holds the character at a text index; any index on a line
// resolves to that line's block, so the checks below can pass the index of its first character.
QTextBlockFormat blockAt(const QTextDocument& document, int textIndex) {
    richedit::LineBreakIndex index;
    index.rebuild(document);
    return document.findBlock(index.toDocumentPosition(textIndex)).blockFormat();
}

// Walks blocks and fragments in document order and returns the first image format it meets, so a
// document that also holds a second picture still gives the first one; with no picture it gives an
// invalid format.
QTextImageFormat firstImage(const QTextDocument& document) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                return it.fragment().charFormat().toImageFormat();
    return {};
}

// A packed bitmap as documents embed it: a BMP file without its 14-byte file header.
QByteArray dibHex() {
    // A 2×1 image with a red left pixel and a green right pixel lets the bitmap case check both
    // the size and the left-to-right pixel order after reading.
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixelColor(0, 0, QColor(255, 0, 0));
    image.setPixelColor(1, 0, QColor(0, 255, 0));
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    // Dropping the first 14 bytes leaves the header that the bitmap data starts with, and hex text
    // is the form picture data takes in the RTF input.
    return bmp.mid(14).toHex();
}

// Each case pairs RTF input with the text the viewer should show (CR LF per break) and may add a
// check of formats; checks receive the document and look up characters by the same CR LF text
// indices.
struct ReaderCase {
    const char* name;
    QByteArray rtf;
    QString text;
    // Left null when a case only compares text; the test loop calls it only when it is set.
    std::function<void(const QTextDocument&)> check = nullptr;
};

// A font table shared by several cases: f0 carries a script suffix in its name, and f2 and f5 are
// declared with the same charset as the symbol fonts, so one table covers charset decoding, name
// cleanup and symbol mapping.
const QByteArray kCzechFonts =
    "{\\fonttbl{\\f0\\froman\\fcharset238 Times New Roman CE;}{\\f1\\fswiss\\fcharset0 Arial;}"
    "{\\f2\\fnil\\fcharset2 Symbol;}{\\f3\\fcharset204 Arial CYR;}{\\f4\\fcharset161 Arial Greek;}"
    "{\\f5\\fnil\\fcharset2 Wingdings;}}";

// Built fresh on each call because several inputs are joined at run time from the font table and
// from generated picture hex.
std::vector<ReaderCase> readerCases() {
    // Where one byte string maps to a whole expected string, the case tests decoding; where a
    // check is given, the text alone cannot show the rule, such as group-scoped formats or
    // twip-to-pixel sizes.
    return {
        {"cp1250 through the document code page",
         "{\\rtf1\\ansi\\ansicpg1250 P\\'f8\\'edli\\'9a \\'9elu\\'9dou\\'e8k\\'fd k\\'f9\\'f2}",
         QStringLiteral("Příliš žluťoučký kůň")},
        {"cp1250 through the font's charset",
         "{\\rtf1\\ansi\\deff0" + kCzechFonts + "\\f0 \\'e8\\'e1st\\'ec\\f1 \\'e8\\f3 \\'e4\\f4 \\'e1}",
         QStringLiteral("částěèдα"),
         [](const QTextDocument& d) {
             // The font is declared with a suffix after its family name, yet the family read back
             // lacks it, the same rule the font-name case tests with f3.
             EXPECT_EQ(formatAt(d, 0).fontFamilies().toStringList(), QStringList{"Times New Roman"});
         }},
        {"plain text bytes outside escapes are decoded too", "{\\rtf1\\ansi\\ansicpg1250 \xe8\xe1st}",
         QStringLiteral("část")},
        {"no code page given means cp1252", "{\\rtf1\\ansi caf\\'e9}", QStringLiteral("café")},
        {"an unknown code page reads as cp1252", "{\\rtf1\\ansi\\ansicpg99999 caf\\'e9}",
         QStringLiteral("café")},
        {"other single-byte pages", "{\\rtf1\\ansi\\ansicpg1251 \\'e4{\\mac\\'8e}}", QStringLiteral("дé")},
        {"double-byte page keeps pairs together", "{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0x}",
         QStringLiteral("あx")},
        {"symbol font letters become Greek; picture-font bullets their Unicode look-alikes",
         "{\\rtf1" + kCzechFonts + "{\\f2 p\\'b7}{\\f5\\'a7\\'d8}}", QStringLiteral("π•▪➢")},
        {"symbol glyphs written as private-use unicode",
         "{\\rtf1" + kCzechFonts + "{\\f2\\u-3913?\\u61552?}\\u-3913?}", QString::fromUtf16(u"•π\uF0B7")},
        {"unicode with one fallback character", "{\\rtf1\\uc1\\u269?\\u345\\'f8x}", QStringLiteral("čřx")},
        {"unicode with no fallback", "{\\rtf1\\uc0\\u269 x}", QStringLiteral("čx")},
        {"unicode with two fallback characters", "{\\rtf1\\uc2\\u269\\'e8\\'e8x\\u269 ab}",
         QStringLiteral("čxč")},
        {"negative unicode values wrap to 16 bits", "{\\rtf1\\u-4064?}", QString(QChar(0xF020))},
        // The fallback after the group is longer than one character: a skip count
        // left at 2 would eat "?x", which the closing brace cannot save.
        {"skip count belongs to its group", "{\\rtf1{\\uc2\\u269 ab}\\u269 ?xy}", QStringLiteral("ččxy")},
        {"a group end stops the skipping", "{\\rtf1{\\uc3\\u269}xy}", QStringLiteral("čxy")},
        {"special characters",
         "{\\rtf1 a\\~b\\-c\\_d\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote\\tab e\\line "
         "f}",
         QStringLiteral("a\u00A0b\u00ADc\u2011d—–•‘’“”\te\r\nf")},
        {"escaped braces and backslash", "{\\rtf1 \\{x\\}\\\\}", QStringLiteral("{x}\\")},
        {"paragraphs; the last mark ends the last line", "{\\rtf1 one\\par two\\par\n}",
         QStringLiteral("one\r\ntwo")},
        {"empty paragraphs are kept", "{\\rtf1 a\\par\\par b}", QStringLiteral("a\r\n\r\nb")},
        // Runs of plain empty paragraphs may share a block as empty lines; spacing keeps them apart.
        {"runs of empty paragraphs", "{\\rtf1 a\\par\\par\\par\\par\\sa240\\par\\par\\pard\\par\\par b\\par}",
         QStringLiteral("a\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nb"),
         [](const QTextDocument& d) {
             // \sa240 sets spacing after for the paragraphs that follow until \pard resets it, so
             // exactly two \par marks end spaced paragraphs; merged empty lines in one block would
             // show as fewer than two.
             int spaced = 0;
             for (QTextBlock block = d.begin(); block.isValid(); block = block.next())
                 spaced += block.blockFormat().bottomMargin() > 0;
             EXPECT_EQ(spaced, 2);
         }},
        {"line ends in the source are not text", "{\\rtf1 ab\r\ncd\nef}", QStringLiteral("abcdef")},
        {"nested groups restore formats", "{\\rtf1 a{\\b b{\\i c}d}e}", QStringLiteral("abcde"),
         [](const QTextDocument& d) {
             // Indices 0 to 4 are a, b, c, d and e: b sits inside the bold group, c inside the
             // nested italic group, d back in bold only, and e after both groups close.
             EXPECT_EQ(formatAt(d, 0).fontWeight(), QFont::Normal);
             EXPECT_EQ(formatAt(d, 1).fontWeight(), QFont::Bold);
             EXPECT_TRUE(formatAt(d, 2).fontItalic());
             EXPECT_EQ(formatAt(d, 2).fontWeight(), QFont::Bold);
             EXPECT_FALSE(formatAt(d, 3).fontItalic());
             EXPECT_EQ(formatAt(d, 3).fontWeight(), QFont::Bold);
             EXPECT_EQ(formatAt(d, 4).fontWeight(), QFont::Normal);
         }},
        {"character formats",
         "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
         "\\fs32 a\\ul b\\ulnone\\strike c\\strike0\\cf1 d\\cf0\\cb2 e\\cb0\\super f\\nosupersub\\sub "
         "g\\plain h\\caps i}",
         QStringLiteral("abcdefghi"),
         [](const QTextDocument& d) {
             // \fs counts half points, so \fs32 gives 16 points; index 7 ("h") after \plain
             // expects 12 points, the default the reset returns to.
             EXPECT_DOUBLE_EQ(formatAt(d, 0).fontPointSize(), 16.0);
             EXPECT_EQ(formatAt(d, 1).underlineStyle(), QTextCharFormat::SingleUnderline);
             EXPECT_EQ(formatAt(d, 2).underlineStyle(), QTextCharFormat::NoUnderline);
             EXPECT_TRUE(formatAt(d, 2).fontStrikeOut());
             EXPECT_EQ(formatAt(d, 3).foreground().color(), QColor(255, 0, 0));
             // After \cf0 the foreground property is absent rather than set to some colour, so "e"
             // draws in whatever colour the viewer uses by default.
             EXPECT_FALSE(formatAt(d, 4).hasProperty(QTextFormat::ForegroundBrush));
             EXPECT_EQ(formatAt(d, 4).background().color(), QColor(0, 0, 255));
             EXPECT_EQ(formatAt(d, 5).verticalAlignment(), QTextCharFormat::AlignSuperScript);
             EXPECT_EQ(formatAt(d, 6).verticalAlignment(), QTextCharFormat::AlignSubScript);
             EXPECT_DOUBLE_EQ(formatAt(d, 7).fontPointSize(), 12.0);
             EXPECT_EQ(formatAt(d, 7).verticalAlignment(), QTextCharFormat::AlignNormal);
             EXPECT_EQ(formatAt(d, 8).fontCapitalization(), QFont::AllUppercase);
         }},
        {"hidden text is left out", "{\\rtf1 A{\\v hidden}B\\v C\\v0 D}", QStringLiteral("ABD")},
        {"skipped destinations",
         "{\\rtf1{\\info{\\title T}{\\author X}}{\\*\\unknown x{y}}{\\header H}{\\footer "
         "F}{\\stylesheet{\\s1 S;}}"
         "A{\\*\\bkmkstart b}{\\annotation C}B{\\*\\panose 0}}",
         QStringLiteral("AB")},
        {"unknown control words are ignored but their text shows", "{\\rtf1 A\\foo12 B{\\bar C}}",
         QStringLiteral("ABC")},
        {"binary data is skipped, braces in it too", "{\\rtf1 A{\\*\\blob\\bin3 }}}}B\\bin2 {{C}",
         QStringLiteral("ABC")},
        {"binary data never past the end", "{\\rtf1 A\\bin999 xy", QStringLiteral("A")},
        {"list text shows once",
         "{\\rtf1" + kCzechFonts +
             "{\\pntext\\f2\\'b7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}Item\\par"
             "{\\listtext\\pard\\plain\\f2 \\'b7\\tab}{\\pn{\\pntxtb x}}Two\\par}",
         QStringLiteral("•\tItem\r\n•\tTwo")},
        {"hyperlink shows its result as a link",
         "{\\rtf1 see {\\field{\\*\\fldinst{HYPERLINK \"http://example.cz/a\"}}{\\fldrslt{link}}} end}",
         QStringLiteral("see link end"),
         [](const QTextDocument& d) {
             // Index 4 is the "l" of "link" in "see link end": the four characters before it are
             // "see" and a space.
             const QTextCharFormat link = formatAt(d, 4);
             EXPECT_TRUE(link.isAnchor());
             EXPECT_EQ(link.anchorHref(), "http://example.cz/a");
             EXPECT_EQ(link.underlineStyle(), QTextCharFormat::SingleUnderline);
             // The link gets both an underline and an explicit foreground, so it stands out
             // without any style sheet.
             EXPECT_TRUE(link.hasProperty(QTextFormat::ForegroundBrush));
             // Index 9 is the first letter of "end", after the field's group has closed, so the
             // anchor must not leak past the field.
             EXPECT_FALSE(formatAt(d, 9).isAnchor());
         }},
        {"other fields show their result only",
         "{\\rtf1{\\field{\\*\\fldinst PAGE}{\\fldrslt 7}}{\\field{\\fldinst DATE}}}", QStringLiteral("7"),
         [](const QTextDocument& d) { EXPECT_FALSE(formatAt(d, 0).isAnchor()); }},
        {"objects show their result",
         "{\\rtf1{\\object\\objemb{\\*\\objclass Paint}{\\*\\objdata 0102}{\\result R}}}",
         QStringLiteral("R")},
        {"page break starts a new paragraph on a new page", "{\\rtf1 A\\page B\\par\\page C}",
         QStringLiteral("A\r\nB\r\nC"),
         [](const QTextDocument& d) {
             // Indices 0, 3 and 6 are A, B and C in "A\r\nB\r\nC"; both \page alone and \par
             // followed by \page make the next paragraph start a page.
             EXPECT_EQ(blockAt(d, 0).pageBreakPolicy(), QTextFormat::PageBreak_Auto);
             EXPECT_EQ(blockAt(d, 3).pageBreakPolicy(), QTextFormat::PageBreak_AlwaysBefore);
             EXPECT_EQ(blockAt(d, 6).pageBreakPolicy(), QTextFormat::PageBreak_AlwaysBefore);
         }},
        {"paragraph formats",
         "{\\rtf1\\pard\\qc\\li720\\ri360\\fi-360\\sb240\\sa120\\sl-480\\tx1440\\tqr\\tx2880 A\\par\\pard "
         "B\\par"
         "\\qj\\sl360\\slmult1 C}",
         QStringLiteral("A\r\nB\r\nC"),
         [](const QTextDocument& d) {
             // Twips become pixels at 15 per pixel: \li720 is 48, \ri360 is 24, \fi-360 is -24,
             // \sb240 is 16 and \sa120 is 8.
             const QTextBlockFormat a = blockAt(d, 0);
             EXPECT_EQ(a.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
             EXPECT_DOUBLE_EQ(a.leftMargin(), 48);
             EXPECT_DOUBLE_EQ(a.rightMargin(), 24);
             EXPECT_DOUBLE_EQ(a.textIndent(), -24);
             EXPECT_DOUBLE_EQ(a.topMargin(), 16);
             EXPECT_DOUBLE_EQ(a.bottomMargin(), 8);
             // A negative \sl means an exact line height, so \sl-480 becomes a fixed 32 pixels
             // rather than a minimum.
             EXPECT_EQ(a.lineHeightType(), QTextBlockFormat::FixedHeight);
             EXPECT_DOUBLE_EQ(a.lineHeight(), 32);
             // Stops count from where the first line starts (24 px in): the hanging
             // indent adds one at the left indent, \tx1440 (96 px) lands at 72.
             ASSERT_EQ(a.tabPositions().size(), 3);
             EXPECT_DOUBLE_EQ(a.tabPositions()[0].position, 24);
             EXPECT_DOUBLE_EQ(a.tabPositions()[1].position, 72);
             EXPECT_EQ(a.tabPositions()[2].type, QTextOption::RightTab);
             // Index 3 is B, whose paragraph follows \pard, so the indent set for A must not carry
             // over.
             EXPECT_DOUBLE_EQ(blockAt(d, 3).leftMargin(), 0);
             EXPECT_EQ(blockAt(d, 6).alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
             EXPECT_EQ(blockAt(d, 6).lineHeightType(), QTextBlockFormat::ProportionalHeight);
             // \sl360 with \slmult1 is a multiple of single spacing (240 twips): 360 / 240 gives
             // 150 percent proportional height.
             EXPECT_DOUBLE_EQ(blockAt(d, 6).lineHeight(), 150);
         }},
        {"a table with its cell widths",
         "{\\rtf1 Before\\par\\trowd\\trgaph108\\clbrdrt\\brdrs\\cellx1500\\cellx4500\\pard\\intbl A\\cell "
         "B1\\par B2\\cell\\row"
         "\\trowd\\cellx1500\\cellx4500\\pard\\intbl C\\cell D\\cell\\row\\pard After\\par}",
         QStringLiteral("Before\r\nA\r\nB1\r\nB2\r\nC\r\nD\r\nAfter"),
         [](const QTextDocument& d) {
             // The table must be the only frame directly under the root; the paragraphs before and
             // after it stay outside it.
             const auto frames = d.rootFrame()->childFrames();
             ASSERT_EQ(frames.size(), 1);
             auto* table = qobject_cast<QTextTable*>(frames[0]);
             ASSERT_NE(table, nullptr);
             EXPECT_EQ(table->rows(), 2);
             EXPECT_EQ(table->columns(), 2);
             const auto widths = table->format().columnWidthConstraints();
             ASSERT_EQ(widths.size(), 2);
             // Column widths come from the gaps between \cellx edges: 1500 twips gives 100 pixels,
             // and 4500 minus 1500 gives 3000 twips, 200 pixels.
             EXPECT_DOUBLE_EQ(widths[0].rawValue(), 100);
             EXPECT_DOUBLE_EQ(widths[1].rawValue(), 200);
             EXPECT_GT(table->format().border(), 0);
             // The second cell's first block holds only "B1": the \par inside the cell starts a
             // second block ("B2") in the same cell instead of ending the table.
             EXPECT_EQ(table->cellAt(0, 1).firstCursorPosition().block().text(), "B1");
             EXPECT_EQ(table->cellAt(1, 0).firstCursorPosition().block().text(), "C");
         }},
        {"cells merged across: marked, and by their edges",
         "{\\rtf1\\trowd\\clmgf\\cellx1000\\clmrg\\cellx2000\\cellx3000\\intbl AB\\cell\\cell C\\cell\\row"
         "\\trowd\\cellx2000\\cellx3000\\intbl Wide\\cell D\\cell\\row"
         "\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl E\\cell F\\cell G\\cell\\row\\pard}",
         QStringLiteral("\r\nAB\r\nC\r\nWide\r\nD\r\nE\r\nF\r\nG\r\n"),
         [](const QTextDocument& d) {
             // The three distinct edges (1000, 2000, 3000) across all rows make three columns, so
             // a row with fewer cells must span to keep its edges aligned.
             auto* table = qobject_cast<QTextTable*>(d.rootFrame()->childFrames().value(0));
             ASSERT_NE(table, nullptr);
             EXPECT_EQ(table->columns(), 3);
             // Row 0 spans by the \clmgf/\clmrg marks and its merged-away cell adds no text; row 1
             // spans because its first edge at 2000 covers the first two columns.
             EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 2);
             EXPECT_EQ(table->cellAt(1, 0).columnSpan(), 2);
             // With row 1's first cell spanning columns 0 and 1, its second cell, D, lands in
             // column 2.
             EXPECT_EQ(table->cellAt(1, 2).firstCursorPosition().block().text(), "D");
             EXPECT_EQ(table->cellAt(2, 1).firstCursorPosition().block().text(), "F");
         }},
        {"cells merged down",
         "{\\rtf1\\trowd\\clvmgf\\cellx1000\\cellx2000\\intbl Tall\\cell A\\cell\\row"
         "\\trowd\\clvmrg\\cellx1000\\cellx2000\\intbl\\cell B\\cell\\row"
         "\\trowd\\cellx1000\\cellx2000\\intbl C\\cell D\\cell\\row\\pard}",
         QStringLiteral("\r\nTall\r\nA\r\nB\r\nC\r\nD\r\n"),
         [](const QTextDocument& d) {
             auto* table = qobject_cast<QTextTable*>(d.rootFrame()->childFrames().value(0));
             ASSERT_NE(table, nullptr);
             // \clvmgf starts a vertical merge and \clvmrg in the next row continues it, so the
             // first cell spans rows 0 and 1; row 2 carries no merge mark and spans one row.
             EXPECT_EQ(table->cellAt(0, 0).rowSpan(), 2);
             EXPECT_EQ(table->cellAt(2, 0).rowSpan(), 1);
             // The merged-away cell in row 1 adds no text, yet B still lands in row 1's second
             // column.
             EXPECT_EQ(table->cellAt(1, 1).firstCursorPosition().block().text(), "B");
         }},
        {"a nested table is a table in its cell",
         "{\\rtf1\\trowd\\cellx3000\\cellx6000\\pard\\intbl X\\par\\itap2 n1\\nestcell n2\\nestcell"
         "{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}{\\nonesttables\\par}"
         "\\pard\\intbl\\itap1 after\\cell Y\\cell\\row\\pard}",
         QStringLiteral("\r\nX\r\nn1\r\nn2\r\nafter\r\nY\r\n"),
         [](const QTextDocument& d) {
             // The inner table sits inside the outer table's frame; the \nonesttables group's \par
             // adds no line to the expected text, so that group is not read as content.
             auto* outer = qobject_cast<QTextTable*>(d.rootFrame()->childFrames().value(0));
             ASSERT_NE(outer, nullptr);
             EXPECT_EQ(outer->rows(), 1);
             EXPECT_EQ(outer->columns(), 2);
             auto* inner = qobject_cast<QTextTable*>(outer->childFrames().value(0));
             ASSERT_NE(inner, nullptr);
             EXPECT_EQ(inner->rows(), 1);
             EXPECT_EQ(inner->columns(), 2);
             EXPECT_EQ(inner->cellAt(0, 1).firstCursorPosition().block().text(), "n2");
             // Nested table widths use the same 15 twips per pixel, so \cellx1000 from
             // \nesttableprops gives 1000 / 15, about 66.7 pixels.
             EXPECT_DOUBLE_EQ(inner->format().columnWidthConstraints().value(0).rawValue(), 1000 / 15.0);
             EXPECT_EQ(outer->cellAt(0, 1).firstCursorPosition().block().text(), "Y");
         }},
        {"cell shading, borders and row alignment",
         "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\trowd\\trqc\\clcbpat1\\clbrdrt\\brdrs\\brdrw30"
         "\\clbrdrb\\brdrnone\\cellx1000\\cellx2000\\intbl A\\cell B\\cell\\row\\pard}",
         QStringLiteral("\r\nA\r\nB\r\n"),
         [](const QTextDocument& d) {
             auto* table = qobject_cast<QTextTable*>(d.rootFrame()->childFrames().value(0));
             ASSERT_NE(table, nullptr);
             // \trqc centres the whole row, which the table format carries as horizontal centre
             // alignment.
             EXPECT_EQ(table->format().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
             const QTextTableCellFormat a = table->cellAt(0, 0).format().toTableCellFormat();
             EXPECT_EQ(a.background().color(), QColor(255, 0, 0));
             // \brdrw30 is a width in twips, so the top border is 30 / 15 = 2 pixels; \brdrnone on
             // the bottom gives zero.
             EXPECT_DOUBLE_EQ(a.topBorder(), 2);
             EXPECT_EQ(a.topBorderStyle(), QTextFrameFormat::BorderStyle_Solid);
             EXPECT_DOUBLE_EQ(a.bottomBorder(), 0);
             // Shading set before the first \cellx belongs to that cell only; the second cell has
             // no background property at all.
             EXPECT_FALSE(table->cellAt(0, 1).format().hasProperty(QTextFormat::BackgroundBrush));
         }},
        {"a cut-off table shows what was read", "{\\rtf1\\trowd\\cellx1000\\intbl A\\cell B",
         // a table can neither open nor close a document: empty lines stand around it
         QStringLiteral("\r\nA\r\nB\r\n")},
        {"a cut-off file shows what was read", "{\\rtf1 Hello {\\b wor", QStringLiteral("Hello wor")},
        {"text after the document's end is ignored", "{\\rtf1 In}Out", QStringLiteral("In")},
        {"byte-order mark and white space before the signature", "\xEF\xBB\xBF \r\n{\\rtf1 ok}",
         QStringLiteral("ok")},
        {"font names lose their script suffix; sizes are half points",
         "{\\rtf1" + kCzechFonts + "\\f3\\fs21 x}", QStringLiteral("x"),
         [](const QTextDocument& d) {
             EXPECT_EQ(formatAt(d, 0).fontFamilies().toStringList(), QStringList{"Arial"});
             EXPECT_DOUBLE_EQ(formatAt(d, 0).fontPointSize(), 10.5);
         }},
        {"a PNG picture sized by its goal",
         "{\\rtf1 a{\\pict\\pngblip\\picw4\\pich2\\picwgoal1500\\pichgoal600 " + pngHex(Qt::red, {4, 2}) +
             "}b}",
         QString::fromUtf16(u"a\uFFFCb"),
         [](const QTextDocument& d) {
             // The goal size in twips overrides the 4×2 pixel size: 1500 / 15 = 100 and 600 / 15 =
             // 40.
             const QTextImageFormat image = firstImage(d);
             ASSERT_TRUE(image.isValid());
             EXPECT_DOUBLE_EQ(image.width(), 100);
             EXPECT_DOUBLE_EQ(image.height(), 40);
             // The pixels are stored as a document resource under the name the image format refers
             // to, so the check reads them back through that name.
             const QImage stored =
                 d.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
             ASSERT_FALSE(stored.isNull());
             EXPECT_EQ(stored.pixelColor(0, 0), QColor(Qt::red));
         }},
        {"picture scaling and the shape picture preferred",
         "{\\rtf1{\\*\\shppict{\\pict\\pngblip\\picscalex50\\picscaley200 " + pngHex(Qt::blue, {10, 10}) +
             "}}{\\nonshppict{\\pict\\wmetafile8\\picw100\\pich100 0102}}}",
         QString::fromUtf16(u"\uFFFC"),
         [](const QTextDocument& d) {
             // Scaling applies to the 10×10 picture: 50 percent across gives 5 and 200 percent
             // down gives 20; a single U+FFFC in the text shows the metafile alternative was not
             // added as well.
             const QTextImageFormat image = firstImage(d);
             EXPECT_DOUBLE_EQ(image.width(), 5);
             EXPECT_DOUBLE_EQ(image.height(), 20);
         }},
        {"a metafile is an empty frame of its size",
         "{\\rtf1{\\pict\\wmetafile8\\picwgoal1440\\pichgoal720 0102ff}}", QString::fromUtf16(u"\uFFFC"),
         [](const QTextDocument& d) {
             // A metafile gets no pixels here, only a frame sized from its goal: 1440 / 15 = 96 by
             // 720 / 15 = 48.
             const QTextImageFormat image = firstImage(d);
             EXPECT_DOUBLE_EQ(image.width(), 96);
             EXPECT_DOUBLE_EQ(image.height(), 48);
         }},
        {"a broken picture is an empty frame", "{\\rtf1{\\pict\\pngblip\\picwgoal300\\pichgoal300 89504e47}}",
         QString::fromUtf16(u"\uFFFC"),
         [](const QTextDocument& d) { EXPECT_DOUBLE_EQ(firstImage(d).width(), 20); }},
        {"a device-independent bitmap", "{\\rtf1{\\pict\\dibitmap0\\picw2\\pich1 " + dibHex() + "}}",
         QString::fromUtf16(u"\uFFFC"),
         [](const QTextDocument& d) {
             // The bitmap must decode to the same two pixels that dibHex wrote, red then green, so
             // neither the row data nor the colour order is shifted.
             const QTextImageFormat image = firstImage(d);
             const QImage stored =
                 d.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
             ASSERT_EQ(stored.size(), QSize(2, 1));
             EXPECT_EQ(stored.pixelColor(0, 0), QColor(255, 0, 0));
             EXPECT_EQ(stored.pixelColor(1, 0), QColor(0, 255, 0));
         }},
        // A stray \* in mid-group marks nothing.
        {"a stray star inside a group",
         "{\\rtf1\\ansi{\\loch\\f0\\i0\\*\\cs7\\cf0 The quick brown fox}\\par}",
         QStringLiteral("The quick brown fox")},
        {"a stray star at the top level", "{\\rtf1\\ansi A\\*\\foo B\\par C}", QStringLiteral("AB\r\nC")},
        {"a star after text in a group", "{\\rtf1{x\\*\\foo y}z}", QStringLiteral("xyz")},
        {"a star after a line end still opens an optional group", "{\\rtf1 a{\r\n\\*\\foo x}b}",
         QStringLiteral("ab")},
        {"list and document destinations without a star",
         "{\\rtf1\\ansi{\\list{\\listlevel{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}{\\listname "
         "MyList;}\\listid1}{\\listoverride\\listid1{\\lfolevel x}}{\\generator Gen 1.0;}{\\title T}"
         "{\\falt Alt}{\\sp{\\sn a}{\\sv b}}{\\formfield{\\ffname n}}{\\xmlopen x}{\\oldcprops\\b "
         "old}Body\\par}",
         QStringLiteral("Body")},
        {"mac and other charsets",
         "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset78 Osaka;}{\\f1\\fcharset77 Times;}{\\f2\\fcharset254 Term;}"
         "{\\f3\\fcharset88 CE;}{\\f4\\fcharset130 Johab;}{\\f5\\fcharset81 Big;}{\\f6\\fcharset80 Gb;}"
         "{\\f7\\fcharset79 Kor;}}"
         "\\f0\\'82\\'a0\\f1\\'8e\\f2\\'b0\\f3\\'9e\\f5\\'a4\\'40\\f6\\'b0\\'a1\\f7\\'b0\\'a1\\f4\\'88\\'61}",
         QString::fromUtf16(u"あé░ě一啊가가")},
        {"a lone lead byte reads in the document's page",
         "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fcharset128 MS Mincho;}}\\f0 \\'82\\'a0\\'9a\\par}",
         QStringLiteral("あš")},
        {"footnote marks number the notes, which follow the body",
         "{\\rtf1\\aftnnrlc A{\\super\\chftn}{\\footnote\\pard{\\super\\chftn} One}"
         " B{\\super\\chftn}{\\footnote\\ftnalt\\pard{\\super\\chftn} End}"
         " C{\\super\\chftn}{\\footnote \\pard{\\super\\chftn} Two}"
         " D{\\super\\chftn}{\\footnote\\ftnalt\\pard{\\super\\chftn} End2}\\par}",
         QStringLiteral("A1 Bi C2 Dii\r\n\r\n1 One\r\n2 Two\r\ni End\r\nii End2"),
         [](const QTextDocument& d) {
             // Index 1 is the footnote mark "1" after "A"; block 1 is the empty line between body
             // and notes, which carries a trailing horizontal rule as the separator.
             EXPECT_EQ(formatAt(d, 1).verticalAlignment(), QTextCharFormat::AlignSuperScript);
             EXPECT_TRUE(d.findBlockByNumber(1).blockFormat().hasProperty(
                 QTextFormat::BlockTrailingHorizontalRulerWidth));
         }},
        {"with endnotes only, every note is an endnote",
         "{\\rtf1\\fet1\\aftnnruc A{\\chftn}{\\footnote\\pard{\\chftn} N}\\par}",
         QStringLiteral("AI\r\n\r\nI N")},
        {"a note in mid-paragraph leaves the paragraph whole",
         "{\\rtf1 one {\\chftn}{\\footnote\\pard\\plain\\b note\\par more} two\\par}",
         QStringLiteral("one 1 two\r\n\r\nnote\r\nmore")},
        {"fields inside a field's instruction add nothing",
         "{\\rtf1 Dear {\\field{\\*\\fldinst IF {\\field{\\*\\fldinst MERGEFIELD x}{\\fldrslt X}} = \"\" "
         "\"Sir\"}{\\fldrslt Sir}}.}",
         QStringLiteral("Dear Sir.")},
        {"symbol fields with no result show the symbol",
         "{\\rtf1 a{\\field{\\*\\fldinst SYMBOL 183 \\\\f \"Symbol\" \\\\s 10}{\\fldrslt }}"
         "b{\\field{\\*\\fldinst SYMBOL 0x41 \\\\f Symbol}{\\fldrslt}}"
         "c{\\field{\\*\\fldinst SYMBOL 8364 \\\\u}}d{\\field{\\*\\fldinst SYMBOL 97}{\\fldrslt x}}}",
         QString::fromUtf16(u"a•bΑc€dx")},
        {"the whole symbol table",
         "{\\rtf1{\\fonttbl{\\f0\\fcharset2 Symbol;}}\\f0 \\'7e\\'bd\\'be\\'bf\\'c0\\'cf\\'e1\\'e6\\'ef\\'f1"
         "\\'f3\\'f4\\'fe}",
         QString::fromUtf16(u"∼⏐⎯↵ℵ∉〈⎛⎪〉⌠⎮⎭")},
        {"picture-font glyphs with no look-alike are drawn by the font",
         "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Wingdings;}}\\f1\\'a7\\'41\\'42\\'a7}",
         QString::fromUtf16(u"▪\uF041\uF042▪"),
         [](const QTextDocument& d) {
             // Indices 0 and 3 are glyphs with a Unicode look-alike, so they carry no font family;
             // 1 and 2 keep the private-use code and need Wingdings to draw them.
             EXPECT_TRUE(formatAt(d, 0).fontFamilies().toStringList().isEmpty());
             EXPECT_EQ(formatAt(d, 1).fontFamilies().toStringList(), QStringList{"Wingdings"});
             EXPECT_EQ(formatAt(d, 2).fontFamilies().toStringList(), QStringList{"Wingdings"});
             EXPECT_TRUE(formatAt(d, 3).fontFamilies().toStringList().isEmpty());
         }},
        {"symbol fonts are known by name",
         "{\\rtf1{\\fonttbl{\\f0\\fcharset0 Symbol;}{\\f1\\fnil Wingdings;}{\\f2\\fcharset2 Webdings;}"
         "{\\f3\\fcharset2 Wingdings 2;}{\\f4\\fcharset2 Marlett;}{\\f5\\fcharset2 MT Extra;}}"
         "\\f0 p\\f1\\'a7\\f2 abc\\f3 a\\f4 a\\f5 a}",
         QString::fromUtf16(u"π▪\uF061\uF062\uF063\uF061\uF061\uF061"),
         [](const QTextDocument& d) {
             // Webdings is known as a symbol font by name even though it is declared with no
             // charset, so its letters stay private-use codes (indices 2 to 4) and keep the
             // family.
             EXPECT_EQ(formatAt(d, 2).fontFamilies().toStringList(), QStringList{"Webdings"});
             EXPECT_EQ(formatAt(d, 5).fontFamilies().toStringList(), QStringList{"Wingdings 2"});
         }},
        {"spaces and breaks", "{\\rtf1 a\\emspace b\\enspace c\\qmspace d\\column e\\lbr1 f}",
         QString::fromUtf16(u"a\u2003b\u2002c\u2005d\r\ne\r\nf")},
        {"a clearing break paired with a plain one is one break", "{\\rtf1 a\\lbr2\\line b\\line\\lbr3 c}",
         QStringLiteral("a\r\nb\r\nc")},
        {"a text box shows where it is anchored",
         "{\\rtf1 Before {\\shp{\\*\\shpinst{\\sp{\\sn shapeType}{\\sv 202}}{\\shptxt\\pard Boxed\\par "
         "text}}{\\shprslt{\\*\\do\\dobxcolumn{\\dptxbxtext\\pard Boxed}}}} after\\par}",
         QStringLiteral("Before \r\nBoxed\r\ntext\r\n after")},
        {"an old drawing's text box",
         "{\\rtf1 A{\\*\\do\\dobxpage\\dptxbx{\\dptxbxtext\\pard In box\\par}}B}",
         QStringLiteral("A\r\nIn box\r\nB")},
        {"characters that would split blocks stay out", "{\\rtf1 a\\u8233?b\\u-560?\\'0d\\'0ac\\u0?}",
         QStringLiteral("a\r\nbc")},
    };
}

// ASSERT_TRUE returns from the whole test, so a case that fails to parse stops all later cases;
// SCOPED_TRACE names the case in each failure.
TEST(RtfReader, Cases) {
    for (const ReaderCase& c : readerCases()) {
        SCOPED_TRACE(c.name);
        QTextDocument document;
        ASSERT_TRUE(readRtf(c.rtf, &document));
        EXPECT_EQ(viewerText(document), c.text);
        if (c.check)
            c.check(document);
    }
}

// Lists as word processors write them: the bullet hangs in the indent, the
// text after its tab lines up with the wrapped lines, and the bullet from a
// symbol font is drawn in a face that has it.
TEST(RtfReader, BulletedListItemsLineUpAndShowTheirBullet) {
    // The input matches list paragraphs from word processors: \fi-360\li720\tx720 makes the bullet
    // hang and puts a tab stop at the left indent.
    QTextDocument d;
    ASSERT_TRUE(
        readRtf("{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\froman\\fcharset238 Times New Roman;}"
                "{\\f2\\ftech\\fcharset2 Symbol;}}\\pard\\fi-360\\li720\\tx720\\f0\\fs24 "
                "{\\listtext\\f2\\'b7\\tab}first item with enough words to wrap onto a second line of text "
                "when laid out narrow\\par}",
                &d));
    // A width of 260 pixels forces the long item to wrap; documentSize() then makes the layout
    // run, so block.layout() has lines to inspect.
    d.setTextWidth(260);
    d.documentLayout()->documentSize();
    const QTextBlock block = d.begin();
    ASSERT_TRUE(block.text().startsWith(QString::fromUtf8("•\tfirst")));
    QTextLayout* layout = block.layout();
    ASSERT_GE(layout->lineCount(), 2);
    // Cursor position 2 lies after the bullet and its tab, where the text proper starts on the
    // first line.
    const qreal textStart = layout->lineAt(0).cursorToX(2); // in layout coordinates
    EXPECT_NEAR(textStart, layout->lineAt(1).x(), 1.0);
    // The wrapped line must start at the left indent: \li720 is 720 / 15 = 48 pixels.
    EXPECT_NEAR(layout->lineAt(1).x(), 48, 1.0);
    const QTextCharFormat bullet = block.begin().fragment().charFormat();
    // The bullet's font must not be Symbol; the check only requires that the font it gets contains
    // U+2022.
    EXPECT_FALSE(bullet.fontFamilies().toStringList().contains("Symbol"));
    EXPECT_TRUE(QFontMetricsF(bullet.font()).inFont(QChar(0x2022)));
}

// Only the signature decides success: white space or a byte-order mark may come first, "{\\rtf"
// alone is enough, and anything else before it, or a space inside the brace, fails.
TEST(RtfReader, ReportsAnErrorOnlyWhenTheSignatureIsMissing) {
    struct {
        QByteArray bytes;
        bool rtf;
    } cases[] = {{"{\\rtf1}", true},   {"  {\\rtf", true},  {"\xEF\xBB\xBF{\\rtf1 x}", true},
                 {"", false},          {"rtf", false},      {"{\\rt", false},
                 {"x{\\rtf1}", false}, {"{ \\rtf1}", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        QTextDocument document;
        // Filling the document first shows that a failed read leaves the old content untouched.
        document.setPlainText("old");
        EXPECT_EQ(readRtf(c.bytes, &document), c.rtf);
        if (!c.rtf) {
            EXPECT_EQ(document.toPlainText(), "old");
        }
    }
}

TEST(RtfReader, DeepNestingKeepsTheTextWithoutExhaustingTheStack) {
    // Two hundred thousand nested groups would exhaust the stack for a reader that recurses per
    // group, so the text surviving shows the nesting is handled without that.
    const int depth = 200000;
    const QByteArray rtf = "{\\rtf1 a" + QByteArray(depth, '{') + "\\b deep" + QByteArray(depth, '}') + "z}";
    QTextDocument document;
    ASSERT_TRUE(readRtf(rtf, &document));
    EXPECT_EQ(viewerText(document), "adeepz");
    // Past the limit, a skipped destination or a format change deep down ends with its group.
    const QByteArray skipped = "{\\rtf1 a" + QByteArray(3000, '{') + "{\\*\\foo x}{\\v h}y{\\info z}w" +
                               QByteArray(3000, '}') + "b{c}}";
    // The same document is reused, and the text compared is only the new input, so each read
    // replaces the previous content.
    ASSERT_TRUE(readRtf(skipped, &document));
    // At 3000 levels, x and z from the skipped destinations are dropped while y and w after them
    // are kept, so each skip ended with its own group; the expected text keeps h from the \v group
    // too.
    EXPECT_EQ(viewerText(document), "ahywbc");
    // Below the limit formats are restored as usual.
    const QByteArray shallow = "{\\rtf1 a" + QByteArray(500, '{') + "\\b b" + QByteArray(500, '}') + "c}";
    ASSERT_TRUE(readRtf(shallow, &document));
    // Index 2 is "c" after all 500 groups close, which must not be bold: below the limit the \b
    // inside is undone on each group's end.
    EXPECT_EQ(formatAt(document, 2).fontWeight(), QFont::Normal);
}

// Depth jumps that no writer means (\itap 1 to 3, a nested row end at depth 5)
// open the tables between; no cell's text is lost.
TEST(RtfReader, TableDepthJumpsKeepEveryCellsText) {
    QTextDocument document;
    ASSERT_TRUE(readRtf("{\\rtf1\\trowd\\cellx2000\\pard\\intbl\\itap3 deep\\nestcell\\itap1 top\\cell\\row"
                        "\\pard\\itap5 lost?\\nestrow\\pard end}",
                        &document));
    // Empty lines come from the paragraphs placed around tables, so they are dropped before
    // comparing only the cell texts.
    QStringList lines = viewerText(document).split("\r\n");
    lines.removeAll(QString());
    EXPECT_EQ(lines, (QStringList{"deep", "top", "lost?", "end"}));
    auto* outer = qobject_cast<QTextTable*>(document.rootFrame()->childFrames().value(0));
    ASSERT_NE(outer, nullptr);
    ASSERT_FALSE(outer->childFrames().isEmpty()); // the deeper tables sit in its cell

    // Qt's layout work doubles with each level of tables in tables: the deepest
    // levels are shown as paragraphs in the deepest table that is kept.
    ASSERT_TRUE(
        readRtf("{\\rtf1\\trowd\\cellx4000\\pard\\intbl\\itap12 deepest\\nestcell\\itap1 top\\cell\\row}",
                &document));
    // Counts levels by following each frame's first child down from the root; the bounds check
    // that deep nesting was cut to a few levels, not that it was kept whole.
    int levels = 0;
    for (QTextFrame* frame = document.rootFrame(); !frame->childFrames().isEmpty();
         frame = frame->childFrames()[0])
        ++levels;
    EXPECT_GE(levels, 2);
    EXPECT_LE(levels, 6);
    lines = viewerText(document).split("\r\n");
    lines.removeAll(QString());
    // Even with its table levels cut, "deepest" still appears, as a paragraph in the deepest table
    // that is kept.
    EXPECT_EQ(lines, (QStringList{"deepest", "top"}));
}

// A table too large for Qt's grid to stay quick (1000 columns, 101 rows) is
// shown as one paragraph per cell: every cell's text is still there.
TEST(RtfReader, ATableTooLargeForAGridKeepsEveryCellsText) {
    // A thousand cells each 10 twips wide, written 101 times, make 101,000 cells, one "x" each.
    QByteArray row = "\\trowd";
    for (int c = 1; c <= 1000; ++c)
        row += "\\cellx" + QByteArray::number(c * 10);
    row += "\\intbl " + QByteArray("x\\cell ").repeated(1000) + "\\row";
    QTextDocument document;
    ASSERT_TRUE(readRtf("{\\rtf1 " + row.repeated(101) + "\\pard end}", &document));
    const QString text = viewerText(document);
    // Counting every "x" proves no cell was dropped when the grid gave way to one paragraph per
    // cell.
    EXPECT_EQ(text.count(u'x'), 101000);
    EXPECT_TRUE(text.endsWith("end"));
}

TEST(PlainTextReader, EveryKindOfLineBreakIsOneBreak) {
    struct {
        const char* name;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"LF", "a\nb", "a\r\nb"},
        {"CR LF", "a\r\nb", "a\r\nb"},
        {"lone CR", "a\rb", "a\r\nb"},
        {"mixed, with empty lines", "a\r\n\nb\r\rc\n", "a\r\n\r\nb\r\n\r\nc\r\n"},
        {"UTF-8", "\xc5\x99\xc3\xad", QStringLiteral("ří")},
        {"UTF-8 with byte-order mark", "\xEF\xBB\xBFx", "x"},
        {"not UTF-8: cp1250", "\xf8\xed\x9a", QStringLiteral("říš")},
        {"empty", "", ""},
    };
    // A trailing line feed yields a trailing CR LF, and empty input yields empty text; bytes that
    // are not valid UTF-8 are read as cp1250.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument document;
        readPlainText(c.bytes, &document);
        EXPECT_EQ(viewerText(document), c.text);
    }
}

TEST(PlainTextReader, FallbackAppliesWhenTheBytesAreNotRtf) {
    QTextDocument document;
    // The return value tells which reader ran: false here means the bytes were taken as plain
    // text, braces and backslash kept literally, and the CR LF read as one break.
    EXPECT_FALSE(readRtfOrPlainText("{\\b not rtf}\r\nline", &document));
    EXPECT_EQ(viewerText(document), "{\\b not rtf}\r\nline");
    EXPECT_TRUE(readRtfOrPlainText("{\\rtf1 rtf}", &document));
    EXPECT_EQ(viewerText(document), "rtf");
}

TEST(LineBreakIndex, MapsBothWaysAroundEveryKindOfBreak) {
    QTextDocument document;
    ASSERT_TRUE(
        readRtf("{\\rtf1 ab\\par c\\line d\\par\\trowd\\cellx500\\intbl e\\cell\\row\\pard f}", &document));
    richedit::LineBreakIndex index;
    index.rebuild(document);
    // Length and text must agree, since both describe the same CR LF text that the mappings below
    // use.
    const QString text = index.text();
    ASSERT_EQ(text.size(), index.textLength());
    // Every text index maps to a document position whose text index is the same,
    // or, in the middle of a CR LF, the index right after the pair.
    for (int i = 0; i <= index.textLength(); ++i) {
        const int back = index.toTextIndex(index.toDocumentPosition(i));
        // An index whose previous character is CR points at the LF inside a pair; that cannot be a
        // document position of its own, so it maps back to the index after the pair.
        if (i > 0 && text[i - 1] == u'\r')
            EXPECT_EQ(back, i + 1) << i;
        else
            EXPECT_EQ(back, i) << i;
    }
    // Indices out of range clamp: negative ones go to position 0 and too-large ones to the
    // document's end.
    EXPECT_EQ(index.toDocumentPosition(-5), 0);
    EXPECT_EQ(index.toDocumentPosition(1 << 30), index.documentLength());
    // With "ab", a block separator, then "c", the bounds 3 and 4 enclose "c" as document
    // positions, not as CR LF text indices, where "c" sits at 4.
    EXPECT_EQ(index.text(3, 4), "c");
}

// Files as word processors write them (the same page saved by two of them):
// Czech text, formats, lists, a table, a link and a picture.
TEST(RtfReader, FilesFromWordProcessors) {
    for (const char* name : {"writer.rtf", "abiword.rtf"}) {
        SCOPED_TRACE(name);
        // KDL_TEST_DATA is a directory path supplied at build time; both files hold the same page,
        // so one set of expectations serves both.
        QFile file(QStringLiteral(KDL_TEST_DATA "/rtf/") + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QTextDocument document;
        ASSERT_TRUE(readRtf(file.readAll(), &document));
        const QString text = viewerText(document);
        for (const char* piece :
             {"Kolem dokola látek\r\nPříliš žluťoučký kůň úpěl ďábelské ódy.\r\n",
              "Tučně, kurzíva, podtržení, odkaz.", "•\tPrvní odrážka\r\n•\tDruhá odrážka\r\n",
              "Buňka 1\r\nBuňka 2\r\nBuňka 3\r\nBuňka 4\r\n", "Druhý odstavec"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(piece))) << piece << "\n" << text.toStdString();
        // No U+FFFD anywhere means every byte was decoded to a real character, with no replacement
        // for an unknown encoding.
        EXPECT_FALSE(text.contains(u'\uFFFD'));
        // The picture is written twice in each file, as alternatives, and exactly one object mark
        // must remain.
        EXPECT_EQ(text.count(u'\uFFFC'), 1); // the picture once, though written twice

        // The link text is found by searching the viewer text, and that index is then used as a CR
        // LF text index with formatAt.
        const int link = text.indexOf("odkaz");
        EXPECT_EQ(formatAt(document, link).anchorHref(), "http://example.cz/");
        EXPECT_EQ(formatAt(document, text.indexOf(QStringLiteral("Tučně"))).fontWeight(), QFont::Bold);
        EXPECT_TRUE(formatAt(document, text.indexOf(QStringLiteral("kurzíva"))).fontItalic());
        const QTextImageFormat image = firstImage(document);
        const QImage stored =
            document.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
        ASSERT_FALSE(stored.isNull());
        // Checking one stored pixel shows the picture data was decoded, not just framed at its
        // size.
        EXPECT_EQ(stored.pixelColor(0, 0), QColor(0, 128, 255));
        int tables = 0;
        for (QTextFrame* frame : document.rootFrame()->childFrames())
            tables += qobject_cast<QTextTable*>(frame) != nullptr;
        EXPECT_EQ(tables, 1);
    }
}

} // namespace
