// Page formatting: the contract the print engine's pagination loop relies on.
#include "platform/richedit/pageformatter.h"
#include "platform/richedit/rtfreader.h"
#include "platform/richedit/trichedit.h"
#include "tests/test_images.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <gtest/gtest.h>

namespace {

// A4 with the program's margins (30 mm top, 25 mm bottom and left, 15 mm right), in twips.
constexpr int mmToTwips(double mm) {
    // 1440 twips per inch and 25.4 mm per inch, truncated: 25 mm is 1417 twips and 30 mm is 1700.
    return int(mm * 1440 / 25.4);
}
// Left and top are the 25 and 30 mm margins. The right edge is 210 - 15 = 195 mm (11055 twips) and
// the bottom is 297 - 25 = 272 mm (15420).
const QRect kA4Text(QPoint(mmToTwips(25), mmToTwips(30)), QPoint(mmToTwips(210 - 15), mmToTwips(297 - 25)));

QByteArray paragraphs(int count, const QByteArray& paragraphFormat = "") {
    // paragraphFormat goes straight after the header, and each paragraph "Line i" is closed by
    // \par.
    QByteArray rtf = "{\\rtf1\\ansi" + paragraphFormat;
    for (int i = 0; i < count; ++i)
        rtf += " Line " + QByteArray::number(i) + "\\par";
    return rtf + "}";
}

// The print engine's loop; returns the index each round returned.
std::vector<int> paginate(TRichEdit& edit, QRect rect, int dpi = 600, QPainter* painter = nullptr) {
    TRichEdit::FormatRangeRequest request;
    request.rectTwips = rect;
    request.targetDpiX = request.targetDpiY = dpi;
    request.painter = painter;
    const int n = edit.TextLength();
    std::vector<int> returned;
    // p is the first character of the next page, starting at 0.
    int p = 0;
    // The cache is released before and after each run, so each run lays out afresh and leaves no
    // layout behind for the next.
    edit.ReleaseFormatCache();
    do {
        request.firstChar = p;
        const int first = p;
        p = edit.FormatRange(request, painter != nullptr);
        returned.push_back(p);
        // Stop once the text is covered, on -1, or when a round does not move forward. The 10000
        // cap ends a run that never reaches the end.
        if (!(p < n && p != -1 && p > first))
            break;
    } while (returned.size() < 10000);
    edit.ReleaseFormatCache();
    return returned;
}

TEST(FormatRange, EmptyTextIsOneRound) {
    TRichEdit edit;
    edit.Clear();
    // With no text, 0 already equals TextLength after the first round, so there is exactly one
    // round.
    EXPECT_EQ(paginate(edit, kA4Text), std::vector<int>{0});
}

TEST(FormatRange, ExactlyOnePageNeedsNoSecond) {
    TRichEdit edit;
    edit.LoadFromBytes(paragraphs(20));
    // Twenty short lines fit in the A4 text area, so the first round already returns the full
    // length.
    EXPECT_EQ(paginate(edit, kA4Text), std::vector<int>{edit.TextLength()});
}

TEST(FormatRange, PagesEndAtLineStartsAndCoverTheWholeText) {
    TRichEdit edit;
    edit.LoadFromBytes(paragraphs(300));
    const QString text = edit.Text();
    // 2880 by 1440 twips is 2 by 1 inches, small enough to need more than 20 pages.
    const std::vector<int> rounds = paginate(edit, QRect(1440, 1440, 2880, 1440)); // 2 x 1 inches
    ASSERT_GT(rounds.size(), 20u);
    EXPECT_EQ(rounds.back(), edit.TextLength());
    int previous = 0;
    for (size_t i = 0; i + 1 < rounds.size(); ++i) {
        EXPECT_GT(rounds[i], previous);
        // Text() separates paragraphs with \r\n, so a page end at a line start sits two characters
        // after a separator's start.
        EXPECT_EQ(text.mid(rounds[i] - 2, 7), "\r\nLine ")
            << rounds[i]; // every page starts with a whole line
        previous = rounds[i];
    }
    // Every page holds the same number of these equal lines.
    const int perPage = text.left(rounds[0]).count("Line");
    // The last page is left out, because it holds only what remains and may be shorter.
    for (size_t i = 1; i + 1 < rounds.size(); ++i)
        EXPECT_EQ(text.mid(rounds[i - 1], rounds[i] - rounds[i - 1]).count("Line"), perPage);
}

TEST(FormatRange, LengthsScaleWithTheTargetResolution) {
    // Space after each paragraph and a 2-inch indent on 3-inch lines are lengths
    // of the document: the pages must not depend on the device's resolution.
    TRichEdit edit;
    // \sa480 adds 480 twips (a third of an inch) after each paragraph, and \li2880 is a 2-inch
    // indent. The rectangle is 3 by 3 inches, leaving 1-inch lines.
    QByteArray rtf = "{\\rtf1\\sa480\\li2880 ";
    for (int i = 0; i < 100; ++i)
        rtf += "Paragraph with enough words to wrap on a narrow line\\par ";
    edit.LoadFromBytes(rtf + "}");
    const QRect rect(1440, 1440, 4320, 4320);
    const size_t at300 = paginate(edit, rect, 300).size();
    const size_t at600 = paginate(edit, rect, 600).size();
    EXPECT_GT(at600, 10u);
    // Font metrics round differently at each resolution: allow a small drift.
    EXPECT_LE(std::max(at300, at600) - std::min(at300, at600), at600 / 10);
}

TEST(FormatRange, PageBreakStartsANewPage) {
    TRichEdit edit;
    edit.LoadFromBytes("{\\rtf1 A\\page B\\par C}");
    // The page break also ends A's paragraph: A is at 0, \r\n at 1 and 2, B at 3 and C at 6, for a
    // length of 7.
    ASSERT_EQ(edit.Text(), "A\r\nB\r\nC");
    // The break ends the first page at 3, and B and C share the second.
    EXPECT_EQ(paginate(edit, kA4Text), (std::vector<int>{3, 7}));
}

TEST(FormatRange, AnOversizedPictureGetsItsOwnPageAndTheRestStillPrints) {
    TRichEdit edit;
    // A 10-inch picture on 2-inch pages.
    edit.LoadFromBytes("{\\rtf1 A\\par{\\pict\\pngblip\\picwgoal1440\\pichgoal14400 " +
                       pngHex(Qt::red, {4, 40}) + "}\\par B}");
    // U+FFFC marks the picture at index 3, and B is at 6.
    ASSERT_EQ(edit.Text(), QString::fromUtf16(u"A\r\n\uFFFC\r\nB"));
    // 4320 by 2880 twips is 3 by 2 inches, while the picture is 14400 twips, or 10 inches, tall.
    const QRect rect(720, 720, 4320, 2880);
    // Rounds 3, 6 and 7: A alone, the picture alone although it cannot fit, then B.
    EXPECT_EQ(paginate(edit, rect), (std::vector<int>{3, 6, 7}));

    // Drawn clipped to the rectangle.
    const int dpi = 96;
    QImage page(8 * dpi, 4 * dpi, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    TRichEdit::FormatRangeRequest request;
    request.painter = &painter;
    request.targetDpiX = request.targetDpiY = dpi;
    request.rectTwips = rect;
    request.firstChar = 3;
    // Drawing from index 3 draws the picture and still ends the page at 6.
    EXPECT_EQ(edit.FormatRange(request, true), 6);
    painter.end();
    // At 96 dpi the rectangle starts at 48, 48 and is 288 by 192 pixels.
    const QRect pixels(rect.left() * dpi / 1440, rect.top() * dpi / 1440, rect.width() * dpi / 1440,
                       rect.height() * dpi / 1440);
    // Red inside the top and bottom of the rectangle, and white 3 pixels below it and 3 to its
    // left: the tall picture is cut at the rectangle's edges.
    EXPECT_EQ(page.pixelColor(pixels.left() + 2, pixels.top() + 2), QColor(Qt::red));
    EXPECT_EQ(page.pixelColor(pixels.left() + 2, pixels.bottom() - 1), QColor(Qt::red));
    EXPECT_EQ(page.pixelColor(pixels.left() + 2, pixels.bottom() + 3), QColor(Qt::white));
    EXPECT_EQ(page.pixelColor(pixels.left() - 3, pixels.top() + 2), QColor(Qt::white));
}

TEST(FormatRange, LayoutOnlyOrDrawingGiveTheSamePages) {
    TRichEdit edit;
    edit.LoadFromBytes(paragraphs(120));
    QImage page(5000, 7000, QImage::Format_RGB32);
    QPainter painter(&page);
    const QRect rect(1440, 1440, 5760, 5760);
    // Passing a painter only adds drawing, and the page ends must stay the same.
    EXPECT_EQ(paginate(edit, rect), paginate(edit, rect, 600, &painter));
}

TEST(FormatRange, RangeEndStopsThePage) {
    TRichEdit edit;
    edit.LoadFromBytes("{\\rtf1 A\\par B\\par C}");
    TRichEdit::FormatRangeRequest request;
    request.rectTwips = kA4Text;
    // lastChar caps the round: 3 is where B starts, so the page stops there although all three
    // lines fit.
    request.lastChar = 3;
    EXPECT_EQ(edit.FormatRange(request, false), 3);
    request.firstChar = 3;
    // -1 means up to the end of the text.
    request.lastChar = -1;
    EXPECT_EQ(edit.FormatRange(request, false), edit.TextLength());
}

TEST(FormatRange, ContentChangesAreSeenWithoutARelease) {
    TRichEdit edit;
    edit.LoadFromBytes(paragraphs(10));
    const QRect rect(0, 0, 2880, 1440);
    const size_t before = paginate(edit, rect).size();
    TRichEdit::FormatRangeRequest request;
    request.rectTwips = rect;
    // This round is not released, so its layout is still cached when the text grows.
    edit.FormatRange(request, false); // leaves a layout in the cache
    for (int i = 0; i < 50; ++i)
        edit.AppendLine("more");
    // As the print run does: paginate straight away, with no release between.
    const int n = edit.TextLength();
    std::vector<int> rounds;
    int p = 0;
    do {
        request.firstChar = p;
        p = edit.FormatRange(request, false);
        rounds.push_back(p);
    } while (p < n && p > request.firstChar && rounds.size() < 1000);
    EXPECT_EQ(rounds.back(), n);
    EXPECT_GT(rounds.size(), before);
}

// The device's copy of the document has the same text, formats, tables and
// pictures at the same positions: page ends found in it are the viewer's.
TEST(FormatRange, TheLaidOutCopyMatchesTheDocument) {
    QTextDocument source;
    // A bold run, then a two-row table. Its first cell is merged down (\clvmgf and \clvmrg), its
    // next two are merged across (\clmgf and \clmrg), and it has a green background from
    // colour-table entry 1. A cell of its second row holds a nested table at depth 2. Then a
    // picture and 200 twips after the last paragraph.
    ASSERT_TRUE(
        readRtf("{\\rtf1{\\colortbl;\\red0\\green128\\blue0;}A {\\b bold}\\par"
                "\\trowd\\clvmgf\\clcbpat1\\cellx1000\\clmgf\\cellx2000\\clmrg\\cellx3000\\intbl one\\cell "
                "two\\cell\\cell\\row\\trowd\\clvmrg\\cellx1000\\cellx3000\\intbl\\cell in\\par\\itap2 "
                "n1\\nestcell n2\\nestcell{\\*\\nesttableprops\\trowd\\cellx500\\cellx900\\nestrow}"
                "\\pard\\intbl\\itap1\\cell\\row\\pard{\\pict\\pngblip\\picwgoal300\\pichgoal300 " +
                    pngHex(Qt::blue, {2, 2}) + "}\\sa200 end\\par}",
                &source));
    richedit::PageFormatter formatter(&source);
    richedit::PageFormatter::Request request;
    request.rectTwips = kA4Text;
    formatter.format(request, false);
    const QTextDocument* copy = formatter.laidOutDocument();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->toRawText(), source.toRawText());
    // Walks both block lists together, and if one runs out first the assertion fails.
    for (QTextBlock a = source.begin(), b = copy->begin(); a.isValid() || b.isValid();
         a = a.next(), b = b.next()) {
        ASSERT_TRUE(a.isValid() && b.isValid());
        EXPECT_EQ(a.position(), b.position());
        EXPECT_EQ(a.blockFormat().bottomMargin(), b.blockFormat().bottomMargin());
        EXPECT_EQ(a.begin().fragment().charFormat().fontWeight(),
                  b.begin().fragment().charFormat().fontWeight());
    }
    const auto tables = [](const QTextDocument* d) {
        std::vector<QTextTable*> found;
        // Recursing into child frames finds the nested table as well as the outer one, hence the
        // two tables expected.
        std::function<void(QTextFrame*)> walk = [&](QTextFrame* frame) {
            for (QTextFrame* child : frame->childFrames()) {
                if (auto* table = qobject_cast<QTextTable*>(child))
                    found.push_back(table);
                walk(child);
            }
        };
        walk(d->rootFrame());
        return found;
    };
    const auto a = tables(&source), b = tables(copy);
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), a.size());
    for (size_t t = 0; t < a.size(); ++t)
        for (int r = 0; r < a[t]->rows(); ++r)
            for (int c = 0; c < a[t]->columns(); ++c) {
                const QTextTableCell x = a[t]->cellAt(r, c), y = b[t]->cellAt(r, c);
                EXPECT_EQ(x.rowSpan(), y.rowSpan());
                EXPECT_EQ(x.columnSpan(), y.columnSpan());
                EXPECT_EQ(x.format().background(), y.format().background());
            }
    // Without a real merge, the span comparisons above would compare plain cells and prove
    // nothing.
    EXPECT_GT(a[0]->cellAt(0, 0).rowSpan(), 1); // the fixture has its merged cells
    // The picture is there to draw.
    QString name;
    for (QTextBlock block = copy->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                name = it.fragment().charFormat().toImageFormat().name();
    ASSERT_FALSE(name.isEmpty());
    // The image named by the copy's format must resolve in the copy's own resources.
    EXPECT_FALSE(copy->resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>().isNull());
}

TEST(FormatRange, TablesAndDegenerateRectanglesFinish) {
    TRichEdit edit;
    QByteArray rtf = "{\\rtf1 ";
    // Each row has two cells, and the first holds two paragraphs.
    for (int row = 0; row < 40; ++row)
        rtf += "\\trowd\\cellx2000\\cellx4000\\intbl left " + QByteArray::number(row) +
               "\\cell right\\par second\\cell\\row";
    edit.LoadFromBytes(rtf + "\\pard end}");
    // A zero-size and a 10-twip rectangle cannot hold a line, yet the rounds must still reach the
    // end of the text instead of stopping without advancing.
    for (const QRect& rect : {QRect(0, 0, 5000, 2000), QRect(0, 0, 0, 0), QRect(0, 0, 10, 10)}) {
        const std::vector<int> rounds = paginate(edit, rect);
        EXPECT_EQ(rounds.back(), edit.TextLength());
    }
}

} // namespace
