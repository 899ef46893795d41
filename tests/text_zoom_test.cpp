// Text zoom of the viewer: Ctrl+plus / Ctrl+minus / Ctrl+0 and Ctrl+wheel,
// limited to 50-300 %, kept in the settings store, applied to every topic,
// and never changing what printing and the preview lay out.
#include "main_window_fixture.h"
#include "app/mainform.h"
#include "app/registration.h"
#include "platform/application.h"
#include "platform/richedit/trichedit.h"
#include "platform/settingsstore.h"
#include "platform/treeview.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// The table fixes the zoom ladder and its limits. From 100 one step up gives 110, three give 150,
// and one down gives 90. Steps below 50 stay at 50, and one up from 50 gives 67. A value between
// rungs moves to the next rung in the step's direction, so 105 goes up to 110 and down to 100.
// Zero steps still pull 10 up to 50. From 900, one step down lands on 250, the rung below the 300
// limit.
TEST(ZoomSteps, StepThroughTheUsualSizesWithinTheLimits) {
    const struct {
        int from, steps, to;
    } cases[] = {
        {100, 1, 110}, {100, -1, 90}, {100, 3, 150},  {100, -5, 50},  {100, -9, 50}, {250, 1, 300},
        {300, 1, 300}, {300, 4, 300}, {50, -1, 50},   {50, 1, 67},    {105, 1, 110}, {105, -1, 100},
        {120, -1, 110}, {299, 1, 300}, {100, 0, 100}, {10, 0, 50},    {900, -1, 250},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TRichEdit::ZoomStep(c.from, c.steps), c.to) << c.from << " " << c.steps;
}

// Forty numbered paragraphs give the viewer enough text to scroll. They also make the laid-out
// height change clearly with the zoom.
QByteArray document(const char* text) {
    QByteArray body = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 ";
    for (int i = 0; i < 40; ++i)
        body += QByteArray(text) + " " + QByteArray::number(i) + "\\par ";
    return body + "}";
}

struct TextZoom : MainWindowFixture {
    void SetUp() override {
        MainWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        write(0, document("Prvni tema s nejakym textem"));
        write(9, document("Heroin a dalsi text"));
    }
    TRichEdit* viewer() const { return form->RichEdit1; }
    // This is the height of the laid-out text, which the zoom scales on screen. The tests compare
    // it with the height measured at 100 %.
    qreal shownHeight() const { return viewer()->document()->documentLayout()->documentSize().height(); }
    void ctrlWheel(int delta, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        const QPointF at(20, 20);
        // The event carries only a vertical angle delta. 120 is one full notch, so the smaller
        // deltas below test how the viewer gathers part notches.
        QWheelEvent wheel(at, viewer()->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewer()->viewport(), &wheel);
    }
    std::optional<QString> storedZoom() const {
        SettingsAccess s;
        // The key is opened without being created, so a missing key means nothing was ever stored
        // and gives no value.
        if (!s.OpenKey(TForm1::kZoomKey, false))
            return std::nullopt;
        const auto v = s.GetData(TForm1::kZoomValue);
        return v ? std::optional<QString>(QString::fromUtf8(v->data)) : std::nullopt;
    }
};

TEST_F(TextZoom, KeysZoomTheViewerWithinTheLimits) {
    start();
    const qreal normal = shownHeight();
    // The zoom keys are sent here to the tree and further down to the viewer, so both widgets must
    // handle them.
    QTest::keyClick(form->TreeView1, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(viewer()->Zoom(), 110);
    // Twenty more presses from 110 overshoot the ladder and must stop at the 300 limit.
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(form->TreeView1, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(viewer()->Zoom(), 300);
    EXPECT_GT(shownHeight(), normal * 2.5);
    QTest::keyClick(form->TreeView1, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(viewer()->Zoom(), 100);
    // Ctrl+0 returns to exactly 100, so the height must match the first measurement within a
    // pixel.
    EXPECT_NEAR(shownHeight(), normal, 1.0);
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(viewer(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(viewer()->Zoom(), 50);
    EXPECT_LT(shownHeight(), normal * 0.6);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(TextZoom, CtrlWheelOverTheViewerZoomsAPlainWheelScrolls) {
    start();
    ctrlWheel(120);
    EXPECT_EQ(viewer()->Zoom(), 110);
    ctrlWheel(60); // half a notch: not yet
    EXPECT_EQ(viewer()->Zoom(), 110);
    // The second half notch completes the first (60 + 60 = 120), so the zoom moves one rung, from
    // 110 to 125.
    ctrlWheel(60);
    EXPECT_EQ(viewer()->Zoom(), 125);
    // -240 is two notches down: 125 to 110, then 110 to 100.
    ctrlWheel(-240);
    EXPECT_EQ(viewer()->Zoom(), 100);
    // Without Ctrl the wheel leaves the zoom alone and scrolls the text instead. The scroll bar's
    // position above 0 shows the scrolling.
    ctrlWheel(-120, Qt::NoModifier);
    EXPECT_EQ(viewer()->Zoom(), 100);
    EXPECT_GT(viewer()->verticalScrollBar()->value(), 0);
}

TEST_F(TextZoom, KeptInTheSettingsAndAppliedToEveryTopic) {
    start();
    EXPECT_FALSE(storedZoom().has_value()); // nothing written until the reader zooms
    QTest::keyClick(form->TreeView1, Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(form->TreeView1, Qt::Key_Plus, Qt::ControlModifier);
    // Two presses step 100 to 110 to 125, and the store keeps the number as text.
    EXPECT_EQ(storedZoom(), QString("125"));
    const qreal zoomedFirst = shownHeight();
    form->SelectTopic(9);
    ASSERT_EQ(form->LastShownTopic(), 9);
    EXPECT_EQ(viewer()->Zoom(), 125);
    // Coming back to topic 0 lays it out at the same zoomed height. The zoom is therefore applied
    // again each time a topic is shown.
    form->SelectTopic(0);
    EXPECT_NEAR(shownHeight(), zoomedFirst, 1.0);
    // The next start begins at the stored zoom; a damaged value means 100 %.
    start();
    EXPECT_EQ(viewer()->Zoom(), 125);
    {
        SettingsAccess s;
        ASSERT_TRUE(s.OpenKey(TForm1::kZoomKey, true));
        s.WriteString(TForm1::kZoomValue, "9999");
    }
    start();
    // A stored value above the range is clamped to the 300 limit rather than thrown away.
    EXPECT_EQ(viewer()->Zoom(), 300);
    {
        SettingsAccess s;
        ASSERT_TRUE(s.OpenKey(TForm1::kZoomKey, true));
        s.WriteString(TForm1::kZoomValue, "abc");
    }
    start();
    EXPECT_EQ(viewer()->Zoom(), 100);
    EXPECT_TRUE(reports.isEmpty());
}

// Formats the viewer's text into pages as printing does; returns each page's
// first character and a picture of the first page.
std::pair<std::vector<int>, QImage> printedPages(TRichEdit* viewer) {
    std::vector<int> starts;
    QImage first(600, 300, QImage::Format_RGB32);
    first.fill(Qt::white);
    TRichEdit::FormatRangeRequest r;
    // At 72 dpi one point is one pixel, and a twip is a twentieth of a point. So 600 * 20 by 300 *
    // 20 twips is a page of exactly 600 by 300 pixels, the size of the picture.
    r.targetDpiX = r.targetDpiY = 72;
    r.rectTwips = QRect(0, 0, 600 * 20, 300 * 20);
    int at = 0;
    while (at < viewer->TextLength()) {
        starts.push_back(at);
        QPainter painter(&first);
        r.painter = &painter;
        r.firstChar = at;
        // Each call lays out one page from firstChar and returns the first character of the next
        // page. The loop ends once that reaches the text length. Only the first call passes true,
        // and the picture returned is of that page.
        at = viewer->FormatRange(r, starts.size() == 1);
    }
    return {starts, first};
}

TEST_F(TextZoom, PrintingAndThePreviewLayOutTheSamePagesAtAnyZoom) {
    // One long sentence per paragraph wraps over several lines, so the text needs more than one
    // page.
    write(0, document("Dlouhy radek textu, ktery se zalomi na nekolik radku na strance tisku a tak dale"));
    start();
    const auto normal = printedPages(viewer());
    ASSERT_GT(normal.first.size(), 1u);
    viewer()->SetZoom(250);
    const auto zoomed = printedPages(viewer());
    EXPECT_EQ(zoomed.first, normal.first);
    // The first page's pixels must match as well as the places where pages break.
    EXPECT_TRUE(zoomed.second == normal.second);
    viewer()->SetZoom(50);
    EXPECT_EQ(printedPages(viewer()).first, normal.first);
}

} // namespace
