// Page formatting: the contract the print engine's pagination loop relies on.
#include "tests/test_images.h"
#include "platform/richedit/trichedit.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// A4 with the program's margins (30 mm top, 25 mm bottom and left, 15 mm right), in twips.
constexpr int mmToTwips(double mm) {
    return int(mm * 1440 / 25.4);
}
const QRect kA4Text(QPoint(mmToTwips(25), mmToTwips(30)), QPoint(mmToTwips(210 - 15), mmToTwips(297 - 25)));

QByteArray paragraphs(int count, const QByteArray& paragraphFormat = "") {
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
    int p = 0;
    edit.ReleaseFormatCache();
    do {
        request.firstChar = p;
        const int first = p;
        p = edit.FormatRange(request, painter != nullptr);
        returned.push_back(p);
        if (!(p < n && p != -1 && p > first))
            break;
    } while (returned.size() < 10000);
    edit.ReleaseFormatCache();
    return returned;
}

TEST(FormatRange, EmptyTextIsOneRound) {
    TRichEdit edit;
    edit.Clear();
    EXPECT_EQ(paginate(edit, kA4Text), std::vector<int>{0});
}

TEST(FormatRange, ExactlyOnePageNeedsNoSecond) {
    TRichEdit edit;
    edit.LoadFromBytes(paragraphs(20));
    EXPECT_EQ(paginate(edit, kA4Text), std::vector<int>{edit.TextLength()});
}

TEST(FormatRange, PagesEndAtLineStartsAndCoverTheWholeText) {
    TRichEdit edit;
    edit.LoadFromBytes(paragraphs(300));
    const QString text = edit.Text();
    const std::vector<int> rounds = paginate(edit, QRect(1440, 1440, 2880, 1440)); // 2 x 1 inches
    ASSERT_GT(rounds.size(), 20u);
    EXPECT_EQ(rounds.back(), edit.TextLength());
    int previous = 0;
    for (size_t i = 0; i + 1 < rounds.size(); ++i) {
        EXPECT_GT(rounds[i], previous);
        EXPECT_EQ(text.mid(rounds[i] - 2, 7), "\r\nLine ")
            << rounds[i]; // every page starts with a whole line
        previous = rounds[i];
    }
    // Every page holds the same number of these equal lines.
    const int perPage = text.left(rounds[0]).count("Line");
    for (size_t i = 1; i + 1 < rounds.size(); ++i)
        EXPECT_EQ(text.mid(rounds[i - 1], rounds[i] - rounds[i - 1]).count("Line"), perPage);
}

TEST(FormatRange, LengthsScaleWithTheTargetResolution) {
    // Space after each paragraph and a 2-inch indent on 3-inch lines are lengths
    // of the document: the pages must not depend on the device's resolution.
    TRichEdit edit;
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
    ASSERT_EQ(edit.Text(), "A\r\nB\r\nC");
    EXPECT_EQ(paginate(edit, kA4Text), (std::vector<int>{3, 7}));
}

TEST(FormatRange, AnOversizedPictureGetsItsOwnPageAndTheRestStillPrints) {
    TRichEdit edit;
    // A 10-inch picture on 2-inch pages.
    edit.LoadFromBytes("{\\rtf1 A\\par{\\pict\\pngblip\\picwgoal1440\\pichgoal14400 " +
                       pngHex(Qt::red, {4, 40}) + "}\\par B}");
    ASSERT_EQ(edit.Text(), QString::fromUtf16(u"A\r\n\uFFFC\r\nB"));
    const QRect rect(720, 720, 4320, 2880);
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
    EXPECT_EQ(edit.FormatRange(request, true), 6);
    painter.end();
    const QRect pixels(rect.left() * dpi / 1440, rect.top() * dpi / 1440, rect.width() * dpi / 1440,
                       rect.height() * dpi / 1440);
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
    EXPECT_EQ(paginate(edit, rect), paginate(edit, rect, 600, &painter));
}

TEST(FormatRange, RangeEndStopsThePage) {
    TRichEdit edit;
    edit.LoadFromBytes("{\\rtf1 A\\par B\\par C}");
    TRichEdit::FormatRangeRequest request;
    request.rectTwips = kA4Text;
    request.lastChar = 3;
    EXPECT_EQ(edit.FormatRange(request, false), 3);
    request.firstChar = 3;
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

TEST(FormatRange, TablesAndDegenerateRectanglesFinish) {
    TRichEdit edit;
    QByteArray rtf = "{\\rtf1 ";
    for (int row = 0; row < 40; ++row)
        rtf += "\\trowd\\cellx2000\\cellx4000\\intbl left " + QByteArray::number(row) +
               "\\cell right\\par second\\cell\\row";
    edit.LoadFromBytes(rtf + "\\pard end}");
    for (const QRect& rect : {QRect(0, 0, 5000, 2000), QRect(0, 0, 0, 0), QRect(0, 0, 10, 10)}) {
        const std::vector<int> rounds = paginate(edit, rect);
        EXPECT_EQ(rounds.back(), edit.TextLength());
    }
}

} // namespace
